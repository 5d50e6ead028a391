/* A shared library that calls a function no library defines: loading it with every symbol
   bound at once must fail. */
void XnTestMissingFunction(void);
void TestLibCallMissing(void) { XnTestMissingFunction(); }
