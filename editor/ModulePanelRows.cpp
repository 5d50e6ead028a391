// The module panel's parameter rows: the rows of each of the 23 types with their slots, defaults,
// limits and tool-tips; their application to a module; and the edit fill, the rows given an
// existing module's values.
#include "ModulePanel.h"

#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"
#include "application/SystemMessageBox.h"
#include "calc/TextValue.h"
#include "math/Vec.h"
#include "string/NumberText.h"
#include "string/TextCompare.h"
#include "string/TextEdit.h"

using namespace XN;

namespace Editor {
namespace {
// The kind decides three things together: which slot pointer of the definition RowMember reads,
// which data type the row is bound as, and which form of default createRows sets. A new kind needs
// a case in both switches.
enum PanelRowKind : Byte { ROW_INT, ROW_REAL, ROW_TEXT, ROW_CHECK, ROW_CHOICE };

// One row: its label, kind, the slot it is bound to (of the kind's type), default, limits and
// tool-tip.
struct PanelRowDef {
  // The label is more than a caption: fillRows and applyRow find out what a row means by comparing
  // it. Renaming one here without changing both chains leaves the row unfilled, and applyRow then
  // passes it over as a success.
  CChar8 *label;
  PanelRowKind kind;
  // Only the pointer that belongs to the kind is given, and the others stay null. RowMember
  // follows the kind without checking the pointer, so the two must agree; a choice row uses the
  // integer slot.
  Int ModulePanel::*int_slot = nullptr;
  Flt ModulePanel::*real_slot = nullptr;
  Str ModulePanel::*text_slot = nullptr;
  Bool ModulePanel::*check_slot = nullptr;
  // One Dbl serves the numeric kinds and is converted when the row is made: 14 becomes the Int 14
  // for Octaves, 0.05 becomes a Flt for Persistence, and for a choice row it is the index of the
  // entry. Text and check rows do not read it.
  Dbl value = 0;
  CChar8 *text = nullptr;
  // A limit counts only when its flag is set, because 0 is a valid limit. EdgeFalloff really stops
  // at 0, while the 0 in an unflagged row such as Frequency means nothing.
  Bool min_use = false, max_use = false;
  Dbl min = 0, max = 0;
  CChar8 *tip = nullptr;
};

// The position in this list is the number kept in the quality slot and handed to setQuality, so
// the order carries meaning and new names cannot simply be sorted in.
CChar8 *const QualityNames[] = {"LOW", "MEDIUM", "HIGH", "FAST LOW", "FAST MEDIUM", "FAST HIGH"};

// These definitions are shared by several types, so a change of a default or limit here reaches
// every type that lists the row in TypeRows.
const PanelRowDef Seed{.label = "Seed", .kind = ROW_INT, .int_slot = &ModulePanel::seed};
const PanelRowDef Frequency{.label = "Frequency", .kind = ROW_REAL, .real_slot = &ModulePanel::frequency, .value = 1};
const PanelRowDef Persistence{.label = "Persistence", .kind = ROW_REAL, .real_slot = &ModulePanel::persistence, .value = 0.05};
const PanelRowDef Lacunarity{.label = "Lacunarity", .kind = ROW_REAL, .real_slot = &ModulePanel::lacunarity, .value = 2};
// Default 1 selects the second entry of QualityNames, "MEDIUM".
const PanelRowDef Quality{.label = "Quality", .kind = ROW_CHOICE, .int_slot = &ModulePanel::quality, .value = 1};
const PanelRowDef Scale{.label = "Scale", .kind = ROW_REAL, .real_slot = &ModulePanel::scale, .value = 2.12};
const PanelRowDef Octaves{.label = "Octaves", .kind = ROW_INT, .int_slot = &ModulePanel::octaves, .value = 14, .min_use = true, .max_use = true, .min = 1, .max = 20};
const PanelRowDef Exponent{.label = "Exponent", .kind = ROW_REAL, .real_slot = &ModulePanel::exponent, .value = 1};
// Shares the sources slot and the default text style with TwoSources. That works because no type
// lists both; the label, not the slot, tells applyRow how many names to demand.
const PanelRowDef OneSource{.label = "1x module", .kind = ROW_TEXT, .text_slot = &ModulePanel::sources, .text = "FILL THIS", .tip = "Only one Module"};
const PanelRowDef TwoSources{.label = "2x module", .kind = ROW_TEXT, .text_slot = &ModulePanel::sources, .text = "FILL THIS,FILL THIS",
                             .tip = "Two Unique Modules,separated with ,"};
const PanelRowDef Control{.label = "Control", .kind = ROW_TEXT, .text_slot = &ModulePanel::control, .text = "FILL THIS", .tip = "Only one Module"};
// The points slot is also used by the curve and terrace rows. No type lists two of the three, so
// they never compete for it.
const PanelRowDef ClampValue{.label = "Value", .kind = ROW_TEXT, .text_slot = &ModulePanel::points, .text = "-1.0,1.0", .tip = "Vec2 MinMax of clamp"};
const PanelRowDef Constant{.label = "Constant", .kind = ROW_REAL, .real_slot = &ModulePanel::constant,
                           .tip = "Constant value, makes completly flat terrain"};
// The default holds eight numbers, read as four (input, output) pairs, which is the smallest count
// ApplyCurvePoints accepts.
const PanelRowDef CurvePoints{.label = "Control Points", .kind = ROW_TEXT, .text_slot = &ModulePanel::points,
                              .text = "0.3,0.4,-0.4,0.2,0.3,0.4,-0.4,0.2",
                              .tip = "Sets of controls points always in quads like 0.3,0.4,-0.4,0.2,0.3,0.4,-0.4,0.2"};
const PanelRowDef Gain{.label = "Gain", .kind = ROW_REAL, .real_slot = &ModulePanel::gain, .value = 2};
// Only the lower limit is switched on and min keeps its initial 0, so the offset is held at 0 or
// more with no upper limit.
const PanelRowDef Offset{.label = "Offset", .kind = ROW_REAL, .real_slot = &ModulePanel::offset, .value = 1, .min_use = true};
const PanelRowDef Bias{.label = "Bias", .kind = ROW_REAL, .real_slot = &ModulePanel::bias, .tip = "Bias"};
// Has the same label and slot as the fractal Scale row but defaults to 1 instead of 2.12. Since
// the label is equal, fillRows and applyRow tell the two apart by the class of the module.
const PanelRowDef BiasScale{.label = "Scale", .kind = ROW_REAL, .real_slot = &ModulePanel::scale, .value = 1, .tip = "Scale"};
const PanelRowDef Bounds{.label = "Bounds", .kind = ROW_TEXT, .text_slot = &ModulePanel::bounds, .text = "-1, 1"};
const PanelRowDef EdgeFalloff{.label = "EdgeFalloff", .kind = ROW_REAL, .real_slot = &ModulePanel::edgeFalloff, .value = 0.125,
                              .min_use = true, .max_use = true, .min = 0, .max = 1};
const PanelRowDef VecScale{.label = "Vec Scale", .kind = ROW_TEXT, .text_slot = &ModulePanel::vecScale, .text = "0,0,0"};
const PanelRowDef Power{.label = "Power", .kind = ROW_REAL, .real_slot = &ModulePanel::power, .value = 1};
const PanelRowDef Roughness{.label = "Roughness", .kind = ROW_INT, .int_slot = &ModulePanel::roughness, .value = 1, .min_use = true,
                            .max_use = true, .min = 0, .max = 7};
const PanelRowDef TerracePoints{.label = "Control Points", .kind = ROW_TEXT, .text_slot = &ModulePanel::points, .text = "0.3,0.4",
                                .tip = "Sets of controls points always in pairs like 0.3,0.4,-0.4,0.2"};
const PanelRowDef Invert{.label = "Invert", .kind = ROW_CHECK, .check_slot = &ModulePanel::invert};
const PanelRowDef Translation{.label = "Translation", .kind = ROW_TEXT, .text_slot = &ModulePanel::translation, .text = "1,1,1"};
const PanelRowDef Displacement{.label = "Displacement", .kind = ROW_REAL, .real_slot = &ModulePanel::displacement, .value = 1};
const PanelRowDef EnableDistance{.label = "EnableDistance", .kind = ROW_CHECK, .check_slot = &ModulePanel::enableDistance};

// The rows of each type, by type id - 1, in their order (null-terminated).
using PanelTypeRows = const PanelRowDef *[10];
// The position must match the type id, and the order inside an entry is both the order on screen
// and the order of application: Select, for example, gets its bounds before its edge falloff. The
// longest entry, Ridgedmulti, has nine rows, which leaves one null at the end of the ten places.
const PanelTypeRows TypeRows[noise::ModuleTypes] = {
    {&Seed, &Frequency, &Persistence, &Lacunarity, &Quality, &Scale, &Octaves},                // Perlin
    {&Seed, &Frequency, &Persistence, &Lacunarity, &Quality, &Scale, &Octaves},                // Billow
    {&TwoSources},                                                                             // Add
    {&OneSource},                                                                              // Absolute
    {&Control, &TwoSources},                                                                   // Blend
    {},                                                                                        // Checkerboard
    {&ClampValue, &OneSource},                                                                 // Clamp
    {&Constant},                                                                               // Constant
    {&CurvePoints, &OneSource},                                                                // Curve
    {&Exponent, &OneSource},                                                                   // Exponent
    {&OneSource},                                                                              // Invert
    {&TwoSources},                                                                             // Max
    {&TwoSources},                                                                             // Min
    {&TwoSources},                                                                             // Mul
    {&TwoSources},                                                                             // Power
    {&Seed, &Frequency, &Lacunarity, &Exponent, &Gain, &Offset, &Quality, &Scale, &Octaves},  // Ridgedmulti
    {&Bias, &BiasScale, &OneSource},                                                           // ScaleBias
    {&Bounds, &EdgeFalloff, &Control, &TwoSources},                                            // Select
    {&VecScale, &OneSource},                                                                   // ScalePoint
    {&Seed, &Frequency, &Power, &Roughness, &Quality, &OneSource},                             // Turbulence
    {&TerracePoints, &Invert, &OneSource},                                                     // Terrace
    {&Translation, &OneSource},                                                                // TranslatePoint
    {&Seed, &Frequency, &Displacement, &EnableDistance},                                       // Voronoi
};

// Describes the slot by its offset inside ModulePanel rather than by address. The row therefore
// needs the panel passed in whenever it copies a value, as fillRows does with fromGui(this).
MemberDesc RowMember(const PanelRowDef &def) {
  switch (def.kind) {
    case ROW_INT:
    case ROW_CHOICE: return MemberDesc().set(DATA_INT, MemberOffset(def.int_slot), Int(sizeof(Int)));
    case ROW_REAL: return MemberDesc().set(DATA_REAL, MemberOffset(def.real_slot), Int(sizeof(Flt)));
    case ROW_TEXT: return MemberDesc().set(DATA_STR, MemberOffset(def.text_slot), Int(sizeof(Str)));
    case ROW_CHECK: return MemberDesc().set(DATA_BOOL, MemberOffset(def.check_slot), Int(sizeof(Bool)));
  }
  // Reached only by a kind outside the enumerators; the descriptor is then left at its defaults.
  return MemberDesc();
}

// The whole label has to match, ignoring case, so "Scale" does not match the "Vec Scale" row and
// the order of the comparisons in the chains does not matter.
Bool Labelled(const Property &row, CChar8 *label) { return Compare(static_cast<CChar *>(row.name.text), label, false) == 0; }

// Quiet affects the message alone. The caller still reports the failure through its return value,
// so a preview build fails silently on the same rows that stop "Apply".
void RowMessage(Bool quiet, const Str &title, const Str &text) {
  if (!quiet) SystemMessageBox(title, text, false);
}

// Numbers joined by separator, each with that many decimals.
template <typename T> Str JoinNumbers(const T *values, Int count, Int precision, CChar8 *separator) {
  Str text;
  for (Int i = 0; i < count; i++) {
    // The separator goes before every number but the first, so there is none at the end, which a
    // later Split would see as an extra piece. A count of 0 gives an empty text.
    if (i) text += separator;
    text += TextDbl(Dbl(values[i]), precision);
  }
  return text;
}

// The pieces of a number list read as numbers.
Memc<Dbl> PieceNumbers(const Memc<Str> &pieces) {
  Memc<Dbl> numbers;
  // This overload of TextDbl reads a number from text, the reverse of the one used in JoinNumbers.
  // One number is added per piece, so a count checked on the pieces also holds for the numbers.
  for (const Str &piece : pieces) numbers.add(TextDbl(static_cast<CChar *>(piece)));
  return numbers;
}

// Curve points from the row: whole (input, output) pairs in quads, and at least the four points
// a curve is evaluated through; else the row fails.
Bool ApplyCurvePoints(const Str &text, noise::CurveModule &curve, Bool quiet) {
  const Memc<Str> pieces = Split(text, u',');
  // The test is for quads, not just pairs: six numbers form three whole pairs but leave a
  // remainder of 2 and fail.
  if (pieces.elms() % 4) {
    RowMessage(quiet, u"No control pairs", u": Needs to have quads!");
    return false;
  }
  // Eight numbers are four points. A text of four numbers passes the quad test above and is
  // stopped here.
  if (pieces.elms() < 8) {
    RowMessage(quiet, u"No control pairs", u": Needs at least 4 control points!");
    return false;
  }
  const Memc<Dbl> numbers = PieceNumbers(pieces);
  // The old points are dropped only after both checks, so a row that fails leaves the curve's
  // points as they were.
  curve.mControlPoints.clear();
  // Reading i + 1 stays in range because the count is a multiple of 4 and therefore even.
  for (Int i = 0; i < numbers.elms(); i += 2) curve.addControlPoint(numbers[i], numbers[i + 1]);
  return true;
}

// Terrace points from the row: an odd count is told but taken; fewer than the two points a
// terrace is evaluated through fail.
Bool ApplyTerracePoints(const Str &text, noise::TerraceModule &terrace, Bool quiet) {
  const Memc<Str> pieces = Split(text, u',');
  // Each number is one terrace point here, not half of a pair as for a curve, so two numbers are
  // enough.
  if (pieces.elms() < 2) {
    RowMessage(quiet, u"No control pairs", u": Needs at least 2 control points!");
    return false;
  }
  // A notice only. With three numbers the loud form shows the message, and all three are still
  // added below.
  if (pieces.elms() % 2) RowMessage(quiet, u"No control pairs", u": Needs to have pairs!");
  // Clears the module's own list through the returned reference, after the count check, so that
  // the new points replace the old ones instead of joining them.
  terrace.getControlPoints().clear();
  for (Dbl v : PieceNumbers(pieces)) terrace.addControlPoint(v);
  return true;
}

// Gives null when the module is not of class T or derived from it. applyRow tests for that before
// use, while fillRows in many places counts on the row's presence to guarantee the class.
template <typename T> T *As(noise::Module &module) { return dynamic_cast<T *>(&module); }
template <typename T> const T *As(const noise::Module &module) { return dynamic_cast<const T *>(&module); }
}  // namespace

// Takes the zero-based index into TypeRows, that is the type id minus 1. Rows are appended to
// whatever the list holds, so the rows of an earlier type have to be gone before the call.
void ModulePanel::createRows(Int index) {
  for (const PanelRowDef *def : TypeRows[index]) {
    // The first null ends the entry; for Checkerboard that is the very first place, so the type
    // gets no rows.
    if (!def) break;
    Property &row = rows.New();
    row.create(def->label, RowMember(*def));
    // The cast is needed because combobox takes a pointer to non-const entries, while the names
    // are declared as a constant array.
    if (def->kind == ROW_CHOICE) row.combobox(const_cast<CChar8 **>(QualityNames), Int(std::size(QualityNames)));
    if (def->min_use) row.min_use = true, row.min = def->min;
    if (def->max_use) row.max_use = true, row.max = def->max;
    switch (def->kind) {
      case ROW_INT:
      case ROW_CHOICE: row.set(Int(def->value), true); break;
      case ROW_REAL: row.set(Flt(def->value), true); break;
      case ROW_TEXT: row.set(Str(def->text), true); break;
      // A check box starts unticked whatever the definition's value says.
      case ROW_CHECK: row.set(false, true); break;
    }
    if (def->tip) row.desc(def->tip);
  }
  AddProperties(rows, rows_region, Vec2(0, 0), RowHeight, ValueWidth);
  // Brings the slots in line with the defaults just set, so they do not keep values from the type
  // shown before.
  rowsToSlots();
}

// The rows must already be those of the module's own type. Labels that belong to a single class
// dereference the cast result without a test, so calling this with rows of another type would go
// through a null pointer.
void ModulePanel::fillRows(const noise::Module &module) {
  // These classes are cast once up front because several labels need them, and labels such as
  // "Seed" and "Frequency" are shared between them.
  const auto *fractal = As<noise::FractalModuleBase>(module);
  const auto *turbulence = As<noise::TurbulenceModule>(module);
  const auto *voronoi = As<noise::VoronoiModule>(module);
  for (Int i = 0; i < rows.elms(); i++) {
    Property &row = rows[i];
    if (Labelled(row, "Seed")) row.set(fractal ? fractal->getSeed() : turbulence ? turbulence->getSeed() : voronoi ? voronoi->getSeed() : 0, true);
    else if (Labelled(row, "Frequency"))
      row.set(Flt(fractal ? fractal->getFrequency() : turbulence ? turbulence->getFrequency() : voronoi ? voronoi->getFrequency() : 0), true);
    else if (Labelled(row, "Persistence")) row.set(Flt(As<noise::PerlinModuleBase>(module)->getPersistence()), true);
    else if (Labelled(row, "Lacunarity")) row.set(Flt(fractal->getLacunarity()), true);
    else if (Labelled(row, "Quality")) row.set(fractal ? fractal->getQuality() : turbulence->getQuality(), true);
    else if (Labelled(row, "Scale")) row.set(Flt(fractal ? fractal->getScale() : As<noise::ScaleBiasModule>(module)->getScale()), true);
    else if (Labelled(row, "Octaves")) row.set(fractal->getOctaveCount(), true);
    else if (Labelled(row, "Exponent")) {
      // Both the ridged types and the Exponent type have a row with this label, so the class
      // decides which getter supplies the value.
      const auto *ridged = As<noise::RidgedMultiModuleBase>(module);
      row.set(Flt(ridged ? ridged->getExponent() : As<noise::ExponentModule>(module)->getExponent()), true);
    } else if (Labelled(row, "Gain")) row.set(Flt(As<noise::RidgedMultiModuleBase>(module)->getGain()), true);
    else if (Labelled(row, "Offset")) row.set(Flt(As<noise::RidgedMultiModuleBase>(module)->getOffset()), true);
    else if (Labelled(row, "Bias")) row.set(Flt(As<noise::ScaleBiasModule>(module)->getBias()), true);
    else if (Labelled(row, "Power")) row.set(Flt(turbulence->getPower()), true);
    else if (Labelled(row, "Roughness")) row.set(turbulence->getRoughness(), true);
    else if (Labelled(row, "Displacement")) row.set(Flt(voronoi->getDisplacement()), true);
    else if (Labelled(row, "EnableDistance")) row.set(voronoi->isDistanceEnabled(), true);
    else if (Labelled(row, "Invert")) row.set(As<noise::TerraceModule>(module)->isTerracesInverted(), true);
    else if (Labelled(row, "Constant")) row.set(TextDbl(As<noise::ConstantModule>(module)->getValue(), 3), true);
    else if (Labelled(row, "EdgeFalloff")) row.set(TextDbl(As<noise::SelectModule>(module)->getEdgeFalloff(), 9), true);
    else if (Labelled(row, "Value")) {
      Dbl bound[2];
      As<noise::ClampModule>(module)->getBounds(bound[0], bound[1]);
      row.set(JoinNumbers(bound, 2, 9, ", "), true);
    } else if (Labelled(row, "Bounds")) {
      // The bounds are written with three decimals, against nine for the clamp's "Value" row, so a
      // bound of 0.12345 appears as 0.123.
      const Vec2 b = As<noise::SelectModule>(module)->getBounds();
      const Flt bound[2] = {b.x, b.y};
      row.set(JoinNumbers(bound, 2, 3, ", "), true);
    } else if (Labelled(row, "Vec Scale") || Labelled(row, "Translation")) {
      // Two types with three axes share this branch. If the module is no ScalePointModule it must
      // be a TranslatePointModule, as only those two have these rows.
      const auto *scale_point = As<noise::ScalePointModule>(module);
      const VecD v = scale_point ? scale_point->getScale() : As<noise::TranslatePointModule>(module)->getTranslation();
      const Dbl axes[3] = {v.x, v.y, v.z};
      row.set(JoinNumbers(axes, 3, 9, ", "), true);
    } else if (Labelled(row, "Control Points")) {
      // Curve and terrace share the label but not the layout. Curve points are flattened to input,
      // output, input, output, the order in which ApplyCurvePoints pairs them again.
      if (const auto *curve = As<noise::CurveModule>(module)) {
        Memc<Dbl> numbers;
        for (Int i = 0; i < curve->mControlPoints.elms(); i++) numbers.add(curve->mControlPoints[i].input).add(curve->mControlPoints[i].output);
        row.set(JoinNumbers(numbers.data(), numbers.elms(), 9, ","), true);
      } else {
        const Memb<Dbl> &terrace = As<noise::TerraceModule>(module)->getControlPoints();
        Memc<Dbl> numbers;
        for (Int i = 0; i < terrace.elms(); i++) numbers.add(terrace[i]);
        row.set(JoinNumbers(numbers.data(), numbers.elms(), 9, ","), true);
      }
    } else if (Labelled(row, "1x module")) {
      // The text comes from the saved names, not from the linked modules, so a name is shown even
      // if its slot is not linked. Without a saved name the field is empty.
      row.set(module.mSourceNames.elms() ? module.mSourceNames[0] : Str(), true);
    } else if (Labelled(row, "2x module")) {
      const Memc<Str> &names = module.mSourceNames;
      // The comma is written even when a name is missing, which keeps the position of each: a
      // single saved name "A" gives "A,".
      row.set((names.elms() > 0 ? names[0] : Str()) + u"," + (names.elms() > 1 ? names[1] : Str()), true);
    } else if (Labelled(row, "Control")) {
      row.set(As<noise::TripleSourceModuleBase>(module)->mControlModuleName, true);
    }
    // Copies the value just set into the bound slot, so that slot and control agree for every row.
    row.fromGui(this);
  }
}

// Stops at the first failure without undoing the rows before it, so the module may be left partly
// changed. A caller that must keep a module intact has to try the rows on another one first. A
// type without rows succeeds.
Bool ModulePanel::applyRows(noise::Module &module, Bool quiet) {
  for (Int i = 0; i < rows.elms(); i++)
    if (!applyRow(rows[i], module, quiet)) return false;
  return true;
}

// Values are taken from the row itself, not from the panel's slots. Only the control points,
// control and source rows can fail; a numeric row whose module has no matching class is passed
// over and counts as applied.
Bool ModulePanel::applyRow(const Property &row, noise::Module &module, Bool quiet) {
  auto *fractal = As<noise::FractalModuleBase>(module);
  auto *turbulence = As<noise::TurbulenceModule>(module);
  auto *voronoi = As<noise::VoronoiModule>(module);
  auto *ridged = As<noise::RidgedMultiModuleBase>(module);
  auto *select = As<noise::SelectModule>(module);
  const Str text = row.asText();
  if (Labelled(row, "Seed")) {
    const Int v = row.asInt();
    // The casts are tested one by one, and those that are null for this module are skipped, so one
    // branch serves every class that has a seed.
    if (fractal) fractal->setSeed(v);
    if (turbulence) turbulence->setSeed(v);
    if (voronoi) voronoi->setSeed(v);
  } else if (Labelled(row, "Frequency")) {
    const Dbl v = row.asDbl();
    if (fractal) fractal->setFrequency(v);
    if (turbulence) turbulence->setFrequency(v);
    if (voronoi) voronoi->setFrequency(v);
  } else if (Labelled(row, "Persistence")) {
    if (auto *perlin = As<noise::PerlinModuleBase>(module)) perlin->setPersistence(row.asDbl());
  } else if (Labelled(row, "Lacunarity")) {
    if (fractal) fractal->setLacunarity(row.asDbl());
  } else if (Labelled(row, "Quality")) {
    if (fractal) fractal->setQuality(row.asInt());
    if (turbulence) turbulence->setQuality(row.asInt());
  } else if (Labelled(row, "Scale")) {
    if (fractal) fractal->setScale(row.asDbl());
    // The second owner of the label "Scale": here the value goes to the ScaleBias module instead
    // of a fractal one.
    if (auto *scale_bias = As<noise::ScaleBiasModule>(module)) scale_bias->setScale(row.asDbl());
  } else if (Labelled(row, "Octaves")) {
    if (fractal) fractal->setOctaveCount(row.asInt());
  } else if (Labelled(row, "Exponent")) {
    if (ridged) ridged->setExponent(row.asDbl());
    if (auto *exponent_module = As<noise::ExponentModule>(module)) exponent_module->setExponent(row.asDbl());
  } else if (Labelled(row, "Gain")) {
    if (ridged) ridged->setGain(row.asDbl());
  } else if (Labelled(row, "Offset")) {
    if (ridged) ridged->setOffset(row.asDbl());
  } else if (Labelled(row, "Bias")) {
    if (auto *scale_bias = As<noise::ScaleBiasModule>(module)) scale_bias->setBias(row.asDbl());
  } else if (Labelled(row, "Power")) {
    if (turbulence) turbulence->setPower(row.asDbl());
  } else if (Labelled(row, "Roughness")) {
    if (turbulence) turbulence->setRoughness(row.asInt());
  } else if (Labelled(row, "Displacement")) {
    if (voronoi) voronoi->setDisplacement(row.asDbl());
  } else if (Labelled(row, "EnableDistance")) {
    if (voronoi) voronoi->enableDistance(row.asBool());
  } else if (Labelled(row, "Invert")) {
    if (auto *terrace = As<noise::TerraceModule>(module)) terrace->invertTerraces(row.asBool());
  } else if (Labelled(row, "Constant")) {
    if (auto *constant_module = As<noise::ConstantModule>(module)) constant_module->setValue(row.asDbl());
  } else if (Labelled(row, "Value")) {
    // One text carries both bounds: "-1.0,1.0" gives x = -1 and y = 1, passed on in that order.
    const Vec2 v = TextVec2(static_cast<CChar *>(text));
    if (auto *clamp = As<noise::ClampModule>(module)) clamp->setBounds(v.x, v.y);
  } else if (Labelled(row, "Bounds")) {
    const Vec2 v = TextVec2(static_cast<CChar *>(text));
    if (select) select->setBounds(v.x, v.y);
  } else if (Labelled(row, "EdgeFalloff")) {
    if (select) select->setEdgeFalloff(row.asDbl());
  } else if (Labelled(row, "Vec Scale")) {
    const Vec v = TextVec(static_cast<CChar *>(text));
    if (auto *scale_point = As<noise::ScalePointModule>(module)) scale_point->setScale(v.x, v.y, v.z);
  } else if (Labelled(row, "Translation")) {
    const Vec v = TextVec(static_cast<CChar *>(text));
    if (auto *translate = As<noise::TranslatePointModule>(module)) translate->setTranslation(v.x, v.y, v.z);
  } else if (Labelled(row, "Control Points")) {
    // Returns the helper's result directly, because a wrong number of points must fail the row and
    // stop applyRows.
    if (auto *curve = As<noise::CurveModule>(module)) return ApplyCurvePoints(text, *curve, quiet);
    if (auto *terrace = As<noise::TerraceModule>(module)) return ApplyTerracePoints(text, *terrace, quiet);
  } else if (Labelled(row, "Control")) {
    return linkControl(row, module, quiet);
  } else if (Labelled(row, "1x module") || Labelled(row, "2x module")) {
    // The result is negated because LinkSources returns true on failure, the opposite of this
    // method. The label sets the demanded count: "A,B" splits into two pieces, which suits "2x
    // module" but fails in a "1x module" row.
    return !LinkSources(Split(text, u','), module, *this, Labelled(row, "1x module") ? 1 : 2, quiet);
  }
  // The common end of the rows that have nothing to check.
  return true;
}
}  // namespace Editor
