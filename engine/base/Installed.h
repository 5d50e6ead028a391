#pragma once
// Installed<Calls>: the calls a service makes through an interface that another part of the
// engine (or a test) installs. Calls' own implementation is the base that serves while nothing
// is installed (a service that does not exist yet does nothing, a null display draws nothing);
// an installed replacement derives from Calls. The object is constant-initialised, so any
// static initialiser may install. Install and call from the threads the interface names.
namespace XN {
template <typename Calls> class Installed {
 public:
  constexpr Installed() = default;
  Installed(const Installed &) = delete;
  Installed &operator=(const Installed &) = delete;

  // Installs the calls (null: the base again); the caller keeps them alive while installed.
  void use(Calls *calls) { used_ = calls ? calls : &base_; }
  Calls &used() const { return *used_; }

 private:
  Calls base_;
  Calls *used_ = &base_;
};
}  // namespace XN
