#pragma once
// TerrainArea: one square cell of the tutorial's streamed terrain. Its heights come from the
// noise module "Test1" over the cell (TutorialNoise.h), its render mesh from the heightmap's
// terrain mesh, its collision from the mesh cooked into a triangle-mesh physics part and a
// static actor of it.
//
// States: 0 empty, 1 built (heights; a mesh once stitched or built), 2 finishing (handed to a
// worker thread: its heights are final, nothing but finishWork touches the area until
// finishMain), 3 finished (mesh and physics as well).
//   build: 0 -> 1. stitch (mesh rebuilt): 1 -> 1. finish (the mesh first when the heights have
//   none): 1 -> 3, or in two halves: startFinish 1 -> 2, finishWork (any thread), finishMain
//   (main thread, once finishWork has returned) 2 -> 3; recallFinish 2 -> 1 once finishWork has
//   returned or will not run. unload: 1 or 3 -> 0. copyBorders (stitch without the mesh):
//   1 -> 1. releasePhysics: 0 or 1, unchanged (physics dropped). Every other call does nothing.
// An area covers world x from size x cell.x to size x (cell.x + 1), and z likewise from cell.y,
// size being TerrainAreas.areaSize.
//
// Ownership: the area owns its heightmap, height image, mesh, physics part and actor; the
// world's grid owns the areas.
// Threads: build, finish, finishWork and unload run on worker threads, several areas at once,
// each writing only its own area and reading TerrainAreas (constant after the world's init);
// finishWork of one area may run while the main thread draws other areas, builds and stitches
// (reading this area's heights, which finishWork only reads) and steps the physics. stitch,
// copyBorders, startFinish, finishMain and recallFinish on the main thread (stitch and
// copyBorders once the step's builds have returned: they read neighbours); buildMesh on the
// main thread or on worker threads (it reads and writes only its own area); draw on the main
// thread in the renderer's prepare pass. build starts no threads (its noise rows are sampled on
// the thread that runs it). What finishMain does is what needs the main thread or is cheap: the
// techniques of a mesh finishWork made, and the actor; the processor-side vertex and index data
// are made by finishWork and reach the graphics device at the area's first draw.
// Failure: the operations above report nothing; image creation, physics cooking and actor
// creation stop the program in their own code (finish needs the physics object:
// Physics.create). A missing "Test1" leaves the height image zeroed: flat terrain at 0.
//
// Area files (TerrainAreaFile.cpp): save and load keep an area in a file of its own in its
// world's folder, "Data/Worlds/" + folder + "/" + the cell as "x, y" (cell (-1, 0) is named
// "-1, 0", no extension). The file is a chunk file (file/ChunkWriter.h) of the chunks
// "Heightmap", "Mesh", "Phys" and "PathMesh" in that order, each of version 0: the heightmap's
// stored form, the mesh file, the physics part file and nothing; references to materials are
// stored relative to the file's folder. Reading takes the archive set first, then the disk;
// writing goes to the disk. The streaming worlds never call them.
// Saving makes the folder when it is missing and replaces the file through a sibling
// "name@new" (file/FileReplace.h): a failed save (nothing written, a full disk, a failed flush, a
// read-only folder or file) keeps the previous file and answers false.
// Loading walks the chunks in file order, names compared without regard to case: "Heightmap"
// of version 0 into heightmap (other versions skipped), "Mesh" into mesh, "Phys" into phys with
// a static actor of it (density 1, scale 1) at the area's corner in physics group 31; every
// other chunk is skipped. state, height_image and meshed are never changed. It answers false
// for a missing file, another magic, a damaged chunk header, a chunk whose size reaches past
// the end of the file (stopping there) and a chunk whose body fails its reader (going on with
// the next); what was loaded before stays. A "Phys" chunk fails, with neither part nor actor,
// when no actor can be made of its part: a cooked stream none of our readers understands, or
// no physics object.
#include <atomic>

#include "game/Heightmap.h"
#include "image/Image.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"
#include "physics/Actor.h"
#include "physics/PhysPart.h"
#include "string/Str.h"

namespace XN {
class File;
}

// What the areas read of their world, set by its init before the first build.
struct TerrainAreaWorld {
  XN::Int areaSize = 64;  // side of an area in world units and in height cells
  XN::MaterialPtr grass;  // every height vertex's material
  XN::Str folder;         // the world's folder under "Data/Worlds/", where area files go
};
extern TerrainAreaWorld TerrainAreas;

struct TerrainArea {
  XN::Int state = 0;
  XN::VecI2 cell;
  XN::Heightmap heightmap;
  XN::Image height_image;  // the raw noise heights, F32, (size + 1)²: kept from build to unload
  XN::Matrix matrix;       // identity orientation at the area's corner (size x cell.x, 0, size x cell.y)
  XN::Mesh mesh;
  XN::PhysPart phys;  // the mesh cooked as a triangle mesh, from finish
  XN::Actor actor;    // the static actor of phys at the area's corner
  XN::MaterialPtr material;  // held empty
  XN::Bool meshed = false;   // mesh built from the heights as they are (buildMesh since the last change)
  XN::Bool techniques_due = false;      // buffers made since the techniques were last chosen
  std::atomic<XN::Bool> worked{false};  // finishWork has returned (set by it, release), until finishMain or recallFinish

  explicit TerrainArea(const XN::VecI2 &cell);
  TerrainArea(const XN::VecI2 &cell, XN::Ptr) : TerrainArea(cell) {}  // the form a Grid makes
  ~TerrainArea();
  TerrainArea(const TerrainArea &) = delete;
  TerrainArea &operator=(const TerrainArea &) = delete;

  // The heights: from the height image, made (zeroed, then generated) when it holds no pixels
  // and used as it is otherwise, each vertex its 6 x 6 sample clamped to [-40, 40].
  void build();
  // Copies the right neighbour's first column into the last one and the lower neighbour's last
  // row into the first one (neighbours without heights leave theirs), then buildMesh.
  void stitch(const XN::Heightmap &right, const XN::Heightmap &below);
  // stitch's border copies alone, for a built area (others: nothing): a copy that changes a
  // height's bits leaves the mesh stale (meshed false), for finish to build.
  void copyBorders(const XN::Heightmap &right, const XN::Heightmap &below);
  // The render mesh from the heightmap: buildGeometry, then makeBuffers. Deletes the actor first.
  void buildMesh();
  // buildMesh's first half: terrainMesh, then simplifyMesh (buffers and box as the terrain mesh
  // left them).
  void buildGeometry();
  // For a built area: buildMesh when no mesh was built from the heights as they are, then the
  // physics: physicsGeometry, cookPhysics, makeActor. The same as finishWork then finishMain.
  void finish();
  // finish in two halves for the world's worker threads. startFinish: a built area becomes
  // finishing (true), else false and nothing. finishWork, for a finishing area (or a built one
  // finished at once): when no mesh was built from the heights as they are, the actor deleted,
  // buildGeometry and makeVertexData; then physicsGeometry and cookPhysics; worked set last.
  // finishMain, for a finishing area whose worked is set: chooseTechniques when due, makeActor,
  // worked cleared, finished (true); else false and nothing. recallFinish: a finishing area
  // whose finishWork has returned or will never run goes back to built (worked cleared; what
  // finishWork made stays, a later finish uses it).
  XN::Bool startFinish();
  void finishWork();
  XN::Bool finishMain();
  void recallFinish();
  // The steps of buildMesh and finish, public so that each can be measured on its own:
  //   terrainMesh       the heightmap's terrain mesh (normals and occlusion baked in, four levels)
  //                     scaled to the area, its CPU geometry read back from its buffers;
  //   simplifyMesh      every level's CPU geometry simplified;
  //   makeBuffers       makeVertexData, then chooseTechniques;
  //   makeVertexData    buffers (their processor-side vertex and index data) made from the CPU
  //                     geometry, box set, CPU geometry dropped, meshed, techniques due;
  //   chooseTechniques  every part's techniques chosen from its buffers' format, none due;
  //   physicsGeometry   the first level's parts merged into geometry (positions and triangles)
  //                     and simplified;
  //   cookPhysics       geometry cooked into phys as a triangle mesh;
  //   makeActor         actor made of phys (density 1, scale 1, static) at the area's corner.
  void terrainMesh();
  void simplifyMesh();
  // heightmap made flat (0) at the area's resolution, with the grass material.
  void createHeightmap();
  void makeBuffers();
  void makeVertexData();
  void chooseTechniques();
  void physicsGeometry(XN::MeshBase &geometry) const;
  void cookPhysics(const XN::MeshBase &geometry);
  void makeActor();
  // Deletes phys and actor of an area that is not finished.
  void releasePhysics();
  void unload();
  // Adds the mesh to the frame's draw lists at matrix, for a finished area with a mesh, in the
  // renderer's prepare pass only; true when it did.
  XN::Bool draw() const;

  // The area file (above): its name in the world's folder; save and load by that name, by any
  // name (references relative to its folder) and through a File (references relative to path),
  // where save answers whether every chunk was written whole.
  XN::Str fileName() const;
  XN::Bool save() const;
  XN::Bool save(const XN::Str &name) const;
  XN::Bool save(XN::File &f, XN::CChar *path) const;
  XN::Bool load();
  XN::Bool load(const XN::Str &name);
  XN::Bool load(XN::File &f, XN::CChar *path);
};
