#pragma once
// The two programs carry the same engine, but a few behaviours (message texts, character-table
// ranks, number grammar) differ between them. The engine is compiled once; each program links
// one variant unit that defines Program as a constant, so it is fixed before any static
// initialiser runs and never changes afterwards.
namespace XN {
enum class ProgramKind : unsigned char { Tutorial, Editor };
extern const ProgramKind Program;
inline bool EditorBuild() { return Program == ProgramKind::Editor; }
}  // namespace XN
