/* Three named functions that call each other and then a callback, for the call-stack tests, and
   a function that calls itself from one place before calling back. Each does something after
   its call, so no call becomes a jump that would leave its frame off the stack. */
typedef void (*StackCallback)(void *user);

__attribute__((noinline)) void StackInner(StackCallback callback, void *user) {
  callback(user);
  __asm__ volatile("");
}
__attribute__((noinline)) void StackMiddle(StackCallback callback, void *user) {
  StackInner(callback, user);
  __asm__ volatile("");
}
__attribute__((noinline)) void StackOuter(StackCallback callback, void *user) {
  StackMiddle(callback, user);
  __asm__ volatile("");
}
__attribute__((noinline)) void StackRecurse(int depth, StackCallback callback, void *user) {
  if (depth > 0) StackRecurse(depth - 1, callback, user);
  else callback(user);
  __asm__ volatile("");
}
