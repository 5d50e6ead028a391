#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "mesh/ImportAnimation.h"
#include "support/ColladaWriter.h"
#include "support/VecClose.h"

using namespace XN;
using namespace XNTest;
using XNTest::Narrow;

namespace {
// A document written into a folder, read, and run through the joint steps.
struct DaeRead {
  TempFolder dir;
  ColladaDocument document;
  Bool ok = false;

  explicit DaeRead(const std::string &text) {
    ok = document.load(WriteText(dir, "model.dae", text));
    if (!ok) return;
    ColladaMarkJoints(document);
    ColladaNumberJoints(document);
    ColladaMapSkinJoints(document);
    ColladaWorldMatrices(document);
  }
  ColladaNode &node(const char *id) {
    ColladaNode *n = document.findNode(Str(id));
    EXPECT_NE(n, nullptr) << id;
    return *n;
  }
};

const std::string DaeTriangleSources = DaeSource("tri-positions", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
const std::string DaeTriangle = DaeGeometry("tri", "tri", DaeTriangleSources, DaeTriangles("", DaeInput("VERTEX", "tri-vertices", 0), {0, 1, 2}));
const std::string DaeIdentity16 = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

// A skin of the triangle naming these joints, all vertices on the first.
std::string DaeTriangleSkin(const std::vector<std::string> &joints) {
  std::vector<float> binds;
  for (size_t j = 0; j < joints.size(); j++) binds.insert(binds.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  return DaeSkin("skin", "tri", joints, binds, {1}, {1, 1, 1}, {0, 0, 0, 0, 0, 0});
}
}  // namespace

TEST(ColladaDocument, ImagesEffectsAndReferences) {
  std::string newparams = DaeElement("newparam", "sid=\"surf\"", DaeElement("surface", "type=\"2D\"", DaeElement("init_from", "", "wood"))) +
                          DaeElement("newparam", "sid=\"samp\"", DaeElement("sampler2D", "", DaeElement("source", "", "surf"))) +
                          DaeElement("newparam", "sid=\"loop\"", DaeElement("sampler2D", "", DaeElement("source", "", "loop")));
  DaeLibraries l;
  l.images = DaeElement("image", "id=\"wood\"", DaeElement("init_from", "", "file:///C:/Art/My%20Wood.png")) +
             DaeElement("image", "id=\"rel\"", DaeElement("init_from", "", "FILE://./tex/a.png")) +
             DaeElement("image", "id=\"dot\"", DaeElement("init_from", "", ".\\tex\\b.png"));
  l.effects = DaeEffect("sampled", newparams, "blinn",
                        DaeElement("diffuse", "", DaeElement("texture", "texture=\"samp\"")) + DaeElement("transparent", "", DaeElement("texture", "texture=\"rel\"")) +
                            DaeElement("specular", "", DaeElement("color", "", "0.1 0.2 0.3 1")),
                        DaeElement("spec_level", "", DaeElement("float", "", "0.5")) + DaeElement("bump", "", DaeElement("texture", "texture=\"loop\"")),
                        DaeElement("double_sided", "", "1")) +
              DaeEffect("phong", "", "phong", DaeElement("diffuse", "", DaeElement("color", "", "0.5 0.25 1 1"))) +
              DaeEffect("lambert", "", "lambert", DaeElement("diffuse", "", DaeElement("color", "", "0.5 0.25 1 1")), {},
                        DaeElement("double_sided", "", "true"));
  l.materials = DaeMaterial("m1", "Wood", "SAMPLED") + DaeMaterial("m2", "Lost", "none");
  DaeRead r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  const ColladaDocument &d = r.document;
  EXPECT_EQ(Narrow(d.findImage(Str("WOOD"))->file), "C:/Art/My Wood.png");
  EXPECT_EQ(Narrow(d.findImage(Str("rel"))->file), "tex/a.png");  // "file://" then "./"
  EXPECT_EQ(Narrow(d.findImage(Str("dot"))->file), "tex\\b.png");
  ASSERT_EQ(d.effects.size(), 3u);
  const ColladaEffect &e = *d.effects[0];
  EXPECT_EQ(Narrow(e.diffuse_map), "wood");      // the sampler through its surface
  EXPECT_EQ(Narrow(e.transparent_map), "rel");   // an image named directly
  EXPECT_EQ(Narrow(e.bump_map), "");             // a sampler naming itself resolves to nothing
  EXPECT_EQ(e.specular_level, 0.5f);
  EXPECT_TRUE(e.specular == Vec(0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(e.double_sided);
  EXPECT_TRUE(d.effects[1]->diffuse == Vec(0.5f, 0.25f, 1));  // phong reads like blinn
  EXPECT_TRUE(d.effects[2]->diffuse == Vec(1, 1, 1));         // neither: only the extras
  EXPECT_TRUE(d.effects[2]->double_sided);
  EXPECT_EQ(d.materials[0].effect, d.effects[0].get());
  EXPECT_EQ(d.materials[1].effect, nullptr);
}

TEST(ColladaDocument, TransformsChannelsAndSources) {
  DaeLibraries l;
  l.geometries = DaeGeometry("g", "g", DaeSource("g-positions", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 0) + DaeSource("g-uv", {1, 2, 3, 4}, -4), "");
  l.animations = DaeAnimation("a", "Bone01/rotateY.ANGLE", {0, 1}, {0, 90}, 1) + DaeAnimation("b", "Bone01/translate", {0, 3}, {0, 0, 0, 1, 1, 1}, 3) +
                 DaeAnimation("outer", "Other/translation.X", {0, 2}, {0, 1}, 1, DaeAnimation("inner", "bone01/RotZ.ANGLE", {0, 4}, {0, 1}, 1));
  l.scene = DaeNode("id=\"bone01\"", DaeValues("translate", {1, 0, 0}) + DaeValues("rotate", {0, 0, 1, 90})) + DaeNode("id=\"Other\"");
  l.scene_extra = DaeElement("end_time", "", "2.5") + DaeElement("frame_rate", "", "30");
  DaeRead r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  // "translate" then "rotate": the point turns first, then moves.
  ExpectVecClose(Vec(1, 0, 0) * r.node("bone01").bind_local, Vec(1, 1, 0), "bind");
  // Bone01/rotateY.ANGLE reaches node bone01 (case ignored), as does the nested animation;
  // Bone01/translate is no target the importer uses.
  ColladaNode &bone = r.node("BONE01");
  ASSERT_EQ(bone.channels.size(), 2u);
  EXPECT_NE(bone.channels[0]->values[COLLADA_ANGLE_Y], nullptr);
  EXPECT_NE(bone.channels[1]->values[COLLADA_ANGLE_Z], nullptr);
  EXPECT_EQ(r.node("other").channels.size(), 1u);
  EXPECT_EQ(r.document.last_key_time, 4);  // the nested channel's last time; the dropped channel's 3 not counted
  EXPECT_EQ(r.document.end_time, 2.5f);
  EXPECT_EQ(r.document.frame_rate, 30);
  // Strides below 1 read as 1.
  const ColladaMesh &mesh = r.document.geometries[0]->meshes[0];
  EXPECT_EQ(mesh.sources[0]->stride, 1);
  EXPECT_EQ(mesh.sources[1]->stride, 1);
  EXPECT_TRUE(mesh.sources[0]->vec(1) == Vec(0, 0, 1));
  EXPECT_TRUE(mesh.sources[0]->vec(7) == Vec(0, 0, 0));  // the last value would lie past the end
  EXPECT_TRUE(mesh.sources[0]->vec(-1) == Vec(0, 0, 0));

  // No "COLLADA" root, nesting beyond the XML reader's limit, a file that is not there.
  EXPECT_FALSE(DaeRead("<collada_not/>").ok);
  std::string deep;
  for (int i = 0; i < 600; i++) deep += "<node>";
  for (int i = 0; i < 600; i++) deep += "</node>";
  EXPECT_FALSE(DaeRead("<COLLADA><library_visual_scenes><visual_scene>" + deep + "</visual_scene></library_visual_scenes></COLLADA>").ok);
  ColladaDocument none;
  EXPECT_FALSE(none.load(Str("/nonexistent/model.dae")));
}

TEST(ColladaJoints, WhichNodesAreJointsAndTheirParents) {
  DaeLibraries l;
  l.geometries = DaeTriangle;
  l.controllers = DaeTriangleSkin({"Bip01_Spine", "Bip01_Hand", "Nobody"});
  // Animated: "moving" (above a skinned mesh), "lonely" (nothing below); static: "still".
  l.animations = DaeAnimation("a1", "moving/translation.X", {0, 1}, {0, 1}, 1) + DaeAnimation("a2", "lonely/translation.X", {0, 1}, {0, 1}, 1) +
                 DaeAnimation("a3", "steady/translation.X", {0, 1}, {0, 0}, 1);
  l.scene = DaeNode("id=\"still\"", DaeNode("id=\"moving\"", DaeNode("id=\"skinned\"", DaeInstanceController("skin")))) +
            DaeNode("id=\"lonely\"") + DaeNode("id=\"steady\"", DaeInstanceGeometry("tri")) +
            DaeNode("id=\"Bip01_Spine\" sid=\"bip01_spine\"", DaeValues("translate", {0, 1, 0}) +
                                                                   DaeNode("id=\"mid\"", DaeNode("id=\"Bip01_Hand\" name=\"Hand\" sid=\"BIP01_HAND\"",
                                                                                                 DaeValues("translate", {0, 2, 0})))) +
            DaeNode("id=\"byid\" name=\"Nobody\"");
  DaeRead r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.node("bip01_spine").joint);  // the sid matches, whatever the case
  EXPECT_TRUE(r.node("Bip01_Hand").joint);
  EXPECT_FALSE(r.node("byid").joint);        // never by id or name
  EXPECT_FALSE(r.node("mid").joint);
  EXPECT_TRUE(r.node("moving").joint);
  EXPECT_FALSE(r.node("still").joint);
  EXPECT_FALSE(r.node("lonely").joint);
  EXPECT_FALSE(r.node("steady").joint);  // keyed, but never moves
  ASSERT_EQ(r.document.joints.size(), 3u);
  EXPECT_EQ(r.node("moving").joint_index, 0);
  EXPECT_EQ(r.node("Bip01_Spine").joint_index, 1);
  EXPECT_EQ(r.node("Bip01_Hand").joint_index, 2);
  // The skin's names map to those joints; the unmatched name to joint 0.
  EXPECT_EQ(r.document.controllers[0]->skins[0]->joint_map, (std::vector<Byte>{1, 2, 0}));

  Skeleton skeleton;
  ColladaBuildSkeleton(r.document, skeleton, nullptr);
  ASSERT_EQ(skeleton.bones.elms(), 3);
  EXPECT_STREQ(skeleton.bones[2].name, "Hand");
  EXPECT_EQ(skeleton.bones[2].parent, 1);  // two levels up
  EXPECT_EQ(skeleton.bones[1].parent, SkelNoBone);
  ExpectVecClose(skeleton.bones[2].pos, Vec(0, 3, 0), "world position");

  // More than 254 joints are refused.
  DaeLibraries many;
  for (int i = 0; i < 300; i++) many.scene += DaeNode("id=\"j" + std::to_string(i) + "\" type=\"JOINT\"");
  DaeRead crowd(DaeDocument(many));
  ASSERT_TRUE(crowd.ok);
  EXPECT_FALSE(ColladaNumberJoints(crowd.document));
}

TEST(ColladaAnimation, SamplingAndKeys) {
  DaeLibraries l;
  l.animations = DaeAnimation("rz", "arm/RotateZ.ANGLE", {0, 1}, {0, 90}, 1) + DaeAnimation("tx", "arm/translation.X", {0, 0.5f, 1}, {1, 1, 3}, 1) +
                 DaeAnimation("grow", "leg/scale", {0, 1.0f / 24, 2.0f / 24}, {1, 2, 0.5f}, 1);
  l.scene = DaeNode("id=\"arm\" type=\"JOINT\"", DaeValues("translate", {1, 0, 0}) + DaeValues("rotate", {0, 0, 1, 0})) +
            DaeNode("id=\"leg\" type=\"JOINT\"");
  DaeRead r(DaeDocument(l));
  ASSERT_TRUE(r.ok);
  ColladaNode &arm = r.node("arm");
  ColladaEvaluateNode(arm, 0.5f);
  ExpectVecClose(Vec(1, 0, 0) * Matrix3(arm.current), Vec(std::sqrt(0.5f), std::sqrt(0.5f), 0), "45 degrees about z");
  EXPECT_EQ(arm.current.pos.x, 1);
  ColladaEvaluateNode(arm, -3);  // before the first key: the first values
  ExpectVecClose(arm.current.x, Vec(1, 0, 0), "held first");
  ColladaEvaluateNode(arm, 7);  // after the last: the last values
  ExpectVecClose(arm.current.x, Vec(0, 1, 0), "held last");
  EXPECT_EQ(arm.current.pos.x, 3);

  Skeleton skeleton;
  ImportAnimation animation;
  ColladaBuildSkeleton(r.document, skeleton, &animation);
  ASSERT_EQ(animation.animation.bones.elms(), 2);
  const AnimKeys &arm_keys = animation.animation.bones[0].keys;
  ASSERT_EQ(arm_keys.orns.elms(), 3);  // (0, 1) and (0, 0.5, 1) together
  EXPECT_EQ(arm_keys.orns[1].time, 0.5f);
  ExpectVecClose(arm_keys.poss[2].pos, Vec(2, 0, 0), "position from the bind pose");
  const AnimKeys &leg = animation.animation.bones[1].keys;
  ASSERT_EQ(leg.scales.elms(), 3);
  EXPECT_NEAR(leg.scales[1].scale.z, 1, 1e-5f);   // doubled along the node's x axis
  EXPECT_NEAR(leg.scales[2].scale.z, -1, 1e-5f);  // halved
  EXPECT_EQ(animation.animation.length, 1);  // no end time: the last key time

  // Only the leg, keyed every 1/24 s: fps 24 without a frame rate; an end time sets the length.
  DaeLibraries leg_only;
  leg_only.animations = DaeAnimation("grow", "leg/scale", {0, 1.0f / 24, 2.0f / 24}, {1, 2, 0.5f}, 1);
  leg_only.scene = DaeNode("id=\"leg\" type=\"JOINT\"");
  leg_only.scene_extra = DaeElement("end_time", "", "2.5");
  DaeRead ended(DaeDocument(leg_only));
  ImportAnimation timed;
  ColladaBuildSkeleton(ended.document, skeleton, &timed);
  EXPECT_NEAR(timed.fps, 24, 1e-3f);
  EXPECT_EQ(timed.animation.length, 2.5f);
}
