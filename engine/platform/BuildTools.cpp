/*
 * Builds parameter texts for native build tools and finds installed tools through the registry.
 * Each command function feeds fixed pieces and quoted values to a ToolText, which appends them in
 * call order and remembers a refusal, so no check is needed between the steps. Paths first pass
 * through WindowsToolPath or ForwardSlashes, depending on the tool.
 */
#include "platform/BuildTools.h"

#include "platform/DataPath.h"
#include "platform/CommandArgs.h"
#include "platform/PathForms.h"
#include "platform/PathSplit.h"
#include "platform/Registry.h"
#include "string/Concat.h"
#include "string/Str8.h"
#include "string/TextEdit.h"

namespace XN {
namespace {
// A text built from pieces and quoted values; once a value is refused the text stays empty.
class ToolText {
 public:
  ToolText &operator<<(CChar8 *piece) {
    if (ok_) text_ += piece;
    return *this;
  }
  ToolText &quoted(const Str &value) {
    if (ok_ && !AppendQuotedArg(text_, value)) ok_ = false;
    return *this;
  }
  Str text() const { return ok_ ? text_ : Str(); }

 private:
  Str text_;
  Bool ok_ = true;
};

// A path for the Windows tools: under the data folder, normalised.
Str WindowsToolPath(const Str &path) {
  // Without a data folder a relative path is normalised as it stands.
  return NormalizePath(IsFullPath(path) || !DataPath().length() ? path : DataPath() + path);
}

Str ForwardSlashes(const Str &path) { return Replace(path, '\\', '/'); }
}  // namespace

Str MSBuildPath() {
  // Counting down makes the first hit the newest: with 15.0 and 14.0 both recorded, the path of
  // 15.0 is returned.
  for (Int version = 24; version >= 14; version--) {
    Str path = RegGetString(RegLocalMachine, Str(u"Software/Microsoft/MSBuild/ToolsVersions/") + version + ".0/MSBuildToolsPath");
    if (path.length()) return path.tailSlash(true) + "MSBuild.exe";
  }
  return Str();
}

Str MSBuildCommand(const Str &project, const Str &configuration, const Str &platform) {
  ToolText t;
  t.quoted(WindowsToolPath(project)) << " /Verbosity:minimal /nologo";
  // The inner parentheses matter: quoted is a member call and would otherwise bind to the string
  // literal after the <<.
  if (configuration.length()) (t << " /p:Configuration=").quoted(configuration);
  if (platform.length()) (t << " /p:Platform=").quoted(platform);
  return t.text();
}

Str VisualStudioPath(Int version, Bool express) {
  return RegGetString(RegLocalMachine, Str(u"Software/Microsoft/") + (express ? "VCExpress" : "VisualStudio") + "/" + version + ".0/Setup/VS/ProductDir");
}

VecI2 VisualStudioVersions() { return VecI2(14, 14); }

Str DevEnvCommand(const Str &solution, const Str &configuration, const Str &platform, const Str &log) {
  ToolText t;
  (t << "/Build ").quoted(platform.length() ? configuration + "|" + platform : configuration) << " ";
  t.quoted(WindowsToolPath(solution));
  if (log.length()) (t << " /Out ").quoted(WindowsToolPath(log));
  return t.text();
}

Str MakeCommand(const Str &folder, const Str &configuration, Int jobs) {
  ToolText t;
  (t << "CONF=").quoted(configuration);
  // ToolText takes character pieces and no numbers, so the count is formatted first: 8 jobs give "
  // -j8 -C ".
  Str8 count = Str8(" -j") + jobs + " -C ";
  (t << count).quoted(ForwardSlashes(folder));
  return t.text();
}

Str XcodeBuildCommand(const Str &project, const Str &configuration, const Str &target, const Str &sdk) {
  ToolText t;
  (t << "-project ").quoted(ForwardSlashes(project)) << " -target ";
  t.quoted(target) << " -configuration ";
  t.quoted(configuration);
  if (sdk.length()) (t << " -sdk ").quoted(sdk);
  return t.text();
}

Str XcodeCleanCommand(const Str &project, const Str &configuration, const Str &target, const Str &sdk) {
  Str build = XcodeBuildCommand(project, configuration, target, sdk);
  // An empty build text must stay empty; "clean " alone would hide the refused value from the
  // caller.
  return build.length() ? Str(u"clean ") + build : build;
}
}  // namespace XN
