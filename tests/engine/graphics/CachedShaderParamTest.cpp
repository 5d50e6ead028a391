/*
 * Checks that a CachedShaderParam, built from a name alone, keeps returning what the shared
 * ShaderParams table currently holds for it. Parameters are created and removed between calls, so
 * neither a remembered miss nor a remembered pointer may outlive a change to the table. The names
 * are forgotten at both ends of a test because the table is shared.
 */
#include "graphics/CachedShaderParam.h"

#include <gtest/gtest.h>

#include "support/ShaderFiles.h"

using namespace XN;

TEST(CachedShaderParam, FollowsTheTableAsParametersComeAndGo) {
  XNTest::ForgetShaderParams({"CachedParamTestValue"});
  CachedShaderParam cached("CachedParamTestValue");
  EXPECT_EQ(cached(), nullptr);
  EXPECT_EQ(cached(), nullptr);

  ShaderParam *made = ShaderParams.get(Str8("CachedParamTestValue"));  // created after the first look
  EXPECT_EQ(cached(), made);
  // The second call covers the path where the parameter has already been found.
  EXPECT_EQ(cached(), made);

  ShaderParams.removeKey(Str8("CachedParamTestValue"));
  EXPECT_EQ(cached(), nullptr);
  ShaderParam *again = ShaderParams.get(Str8("CachedParamTestValue"));
  EXPECT_EQ(cached(), again);
  XNTest::ForgetShaderParams({"CachedParamTestValue"});
  EXPECT_EQ(cached(), nullptr);
}

TEST(CachedShaderParam, ElementNamesGiveTheElementViews) {
  XNTest::ForgetShaderParams({"CachedParamTestArray", "CachedParamTestArray[1]", "CachedParamTestArray[3]"});
  CachedShaderParam element("CachedParamTestArray[1]"), outside("CachedParamTestArray[3]");
  EXPECT_EQ(element(), nullptr);

  ShaderParam &base = *ShaderParams.get(Str8("CachedParamTestArray"));
  base.define(32, 32, 2);
  base.translation.setNum(2);
  base.translation[0] = {0, 0, 16};
  // Element 1 starts at offset 16, which is where the view's data must point. With only two
  // entries, element 3 does not exist and stays null.
  base.translation[1] = {16, 16, 16};
  base.optimize();
  ShaderParam *view = element();  // made by the first look after the base came
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, FindShaderParam("CachedParamTestArray[1]"));
  EXPECT_EQ(view->data, base.data + 16);
  EXPECT_EQ(element(), view);
  EXPECT_EQ(outside(), nullptr);
  XNTest::ForgetShaderParams({"CachedParamTestArray[1]", "CachedParamTestArray"});
  EXPECT_EQ(element(), nullptr);
}
