/* A tiny shared library that the library-loading tests open by path and from its bytes. It is
   built twice with a different TEST_LIB_ID, once marked to stay loaded after its last release. */
int TestLibId(void) { return TEST_LIB_ID; }
int TestLibAdd(int a, int b) { return a + b; }
