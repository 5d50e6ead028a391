/* A stand-in FBX import library for the bridge's tests. ImportFBXData answers the named file's
   own bytes as the block (the tests write the blocks they want), except for names ending in
   ".null" (no block), ".negative" (a block with size -4) and ".zero" (a block with size 0). It
   counts its calls and frees and keeps the last flags, which the tests read through
   TestFBXCalls, TestFBXFrees and TestFBXLastFlags. Built twice: ImportFBXVer answers
   TEST_FBX_VER (0 and 1). C, so that the test executables' *.cpp glob leaves it out. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int calls, frees;
static unsigned last_flags;

int ImportFBXVer(void) { return TEST_FBX_VER; }
/* Atomic: the threaded tests import on two threads at once. */
int TestFBXCalls(void) { return __atomic_load_n(&calls, __ATOMIC_RELAXED); }
int TestFBXFrees(void) { return __atomic_load_n(&frees, __ATOMIC_RELAXED); }
unsigned TestFBXLastFlags(void) { return __atomic_load_n(&last_flags, __ATOMIC_RELAXED); }

static int EndsWith(const char *text, const char *end) {
  size_t a = strlen(text), b = strlen(end);
  return a >= b && !strcmp(text + a - b, end);
}

void *ImportFBXData(const unsigned short *name, int *size, unsigned flags) {
  char path[4096];
  size_t n = 0;
  __atomic_fetch_add(&calls, 1, __ATOMIC_RELAXED);
  __atomic_store_n(&last_flags, flags, __ATOMIC_RELAXED);
  for (; name[n] && n + 1 < sizeof(path); n++) path[n] = (char)name[n]; /* the tests' names are ASCII */
  path[n] = 0;
  if (EndsWith(path, ".null")) return NULL;
  if (EndsWith(path, ".negative") || EndsWith(path, ".zero")) {
    *size = EndsWith(path, ".zero") ? 0 : -4;
    return malloc(16);
  }
  FILE *file = fopen(path, "rb");
  if (!file) return NULL;
  fseek(file, 0, SEEK_END);
  long length = ftell(file);
  fseek(file, 0, SEEK_SET);
  void *block = malloc(length > 0 ? (size_t)length : 1);
  if (block && length > 0 && fread(block, 1, (size_t)length, file) != (size_t)length) length = 0;
  fclose(file);
  *size = (int)length;
  return block;
}

void ImportFBXFree(void *block) {
  __atomic_fetch_add(&frees, 1, __ATOMIC_RELAXED);
  free(block);
}
