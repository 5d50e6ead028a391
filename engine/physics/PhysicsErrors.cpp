/*
 * Sifts backend error reports by severity code and then by known message beginnings, and turns
 * what passes both into one text for ErrorExit.
 */
#include "physics/PhysicsErrors.h"

#include "services/ErrorExit.h"
#include "base/Variant.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
ErrorCallbackClass PhysicsErrors;

namespace {
struct IgnoredReport {
  Int code;
  CChar8 *start;
  Bool editor_only;
};
// Code and beginning must match together, so a listed text reported under another code still ends
// the program.
constexpr IgnoredReport IgnoredReports[] = {
    {32, "Gu::ConvexMesh::loadConvexHull: convex hull init failed!", false},
    {8, "Adjacencies::CreateDatabase: can't work on non-manifold meshes.", false},
    {32, "ConvexHullBuilder::CreateTrianglesFromPolygons: convex hull has a polygon with less than 3 vertices!", true},
};
}  // namespace

void ErrorCallbackClass::reportError(Int code, CChar8 *message, CChar8 *file, Int line) {
  (void)file, (void)line;
  if (code == 1 || code == 2 || code == 128) return;
  // Both the comparison and the text below read the message, so null becomes an empty text first.
  if (!message) message = "";
  for (const IgnoredReport &r : IgnoredReports)
    if (r.code == code && (!r.editor_only || EditorBuild()) && Starts(message, r.start, true)) return;
  Str text = "Physx(";
  text += code;
  text += "): ";
  text += message;
  ErrorExit(text);
}
}  // namespace XN
