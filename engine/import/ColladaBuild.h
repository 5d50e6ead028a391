#pragma once
// The steps that turn a read COLLADA document (import/ColladaDocument.h) into engine objects,
// run by ImportCOLLADA in this order: the joint steps (import/ColladaJoints.cpp), the skeleton
// with its animation (ColladaAnimation.cpp), then the mesh (ColladaMesh.cpp).
#include "memory/Memp.h"

namespace XN {
struct ColladaDocument;
struct ColladaNode;
struct ImportAnimation;
struct Mesh;
struct Skeleton;

// A node is a joint when its type is "JOINT", when its sid names (without regard to case) a
// joint of any skin, or when it is animated and carries an instance or has an instance or a
// joint below it. Animated: a channel's keyed value differs from its first key by more than
// 0.001, or the node evaluated at time 0 differs from its bind pose by more than 0.001.
void ColladaMarkJoints(ColladaDocument &document);
// Joint indexes in depth-first order, parents first, into document.joints. False when there are
// more than 254 joints or a skin names more than 254: bone references are bytes holding the
// joint (or joint name) index + 1, and are never wrapped.
Bool ColladaNumberJoints(ColladaDocument &document);
// Each skin's joint map: per joint name the index of the joint node whose sid it is (0 when
// none is).
void ColladaMapSkinJoints(ColladaDocument &document);
// World matrices top down; each node's current matrix back to its bind pose.
void ColladaWorldMatrices(ColladaDocument &document);

// One bone per joint, in joint index order: the node's name, the world matrix's position, its
// x axis as direction and y axis as up, the nearest joint above as parent; lengths from the
// children. With an animation: ColladaBuildAnimation.
void ColladaBuildSkeleton(ColladaDocument &document, Skeleton &skeleton, ImportAnimation *animation);

// The node's current matrix at time (seconds) from its channels, every channel blended
// linearly between its two keys around the time and holding its end keys outside them.
void ColladaEvaluateNode(ColladaNode &node, Flt time);
// Every skeleton bone whose joint has channels gets keys at the union of its channels' key
// times, relative to the bind pose; then the frame rate (the document's, else from the mean key
// interval) and the length (the document's end time, else its last key time).
void ColladaBuildAnimation(ColladaDocument &document, ImportAnimation &animation, const Skeleton &skeleton);

// The parts of every geometry and controller instance of the scenes, placed by their nodes (or
// posed by their skins), skinned, welded, texture v negated; one part_materials entry per part
// when wanted.
void ColladaBuildMesh(ColladaDocument &document, Mesh &mesh, Memp<Int> part_materials, const Skeleton &skeleton);
}  // namespace XN
