#pragma once
// Parameter texts for the native build tools (MSBuild, the Visual Studio build command, make,
// the Xcode build tool) and where MSBuild and Visual Studio are installed, as the registry
// (Registry.h) records them. The caller runs the tool with the text; the texts are exact, since
// the tools parse them. Paths for the Windows tools are put under the data folder (full paths
// stay) and normalised; paths for make and Xcode get '/' for every '\'.
//
// Every value a text puts between double quotes is quoted by the command-line rules
// (AppendQuotedArg): a '"' inside cannot end the value and add options. A value holding a
// control character gives an empty text. Main thread.
#include "math/Vec2.h"
#include "string/Str.h"

namespace XN {
// The full path of "MSBuild.exe" of the newest tools version (24 down to 14) that the registry
// (RegLocalMachine, "Software/Microsoft/MSBuild/ToolsVersions/<v>.0/MSBuildToolsPath") names;
// empty when none does.
Str MSBuildPath();
// "\"<project>\" /Verbosity:minimal /nologo", then " /p:Configuration=\"<configuration>\"" and
// " /p:Platform=\"<platform>\"" for the values that are not empty.
Str MSBuildCommand(const Str &project, const Str &configuration, const Str &platform);
// The registry's "Software/Microsoft/<VCExpress or VisualStudio>/<version>.0/Setup/VS/ProductDir".
Str VisualStudioPath(Int version, Bool express);
// The lowest and highest supported version: both 14.
VecI2 VisualStudioVersions();
// "/Build \"<configuration>[|<platform>]\" \"<solution>\"", then " /Out \"<log>\"" when a log
// is given.
Str DevEnvCommand(const Str &solution, const Str &configuration, const Str &platform, const Str &log);
// "CONF=\"<configuration>\" -j<jobs> -C \"<folder>\"".
Str MakeCommand(const Str &folder, const Str &configuration, Int jobs);
// "-project \"<project>\" -target \"<target>\" -configuration \"<configuration>\"", then
// " -sdk \"<sdk>\"" when an SDK is given.
Str XcodeBuildCommand(const Str &project, const Str &configuration, const Str &target, const Str &sdk);
// "clean " and XcodeBuildCommand of the same values (empty when that is).
Str XcodeCleanCommand(const Str &project, const Str &configuration, const Str &target, const Str &sdk);
}  // namespace XN
