// Type information of the framework's control types, for published properties and events.
#include "vcl/controls.h"
#include "vcl/value_names.h"

static constexpr TTypeInfo MakeIntegerType(const char* name, TOrdType storage, std::int64_t min, std::int64_t max,
                                           const TIntegerNames* names = nullptr) {
    TTypeInfo t{TTypeKind::Integer, name};
    t.OrdType = storage;
    t.MinValue = min;
    t.MaxValue = max;
    t.Names = names;
    return t;
}

// An entry's position is the ordinal it names: alLeft is 3. Moving an entry, or adding one in the
// middle, renames the values after it.
static const char* const AlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
// The centre comes last, not between the sides: taRightJustify is 1 and taCenter is 2.
static const char* const AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
static const char* const DragModeNames[] = {"dmManual", "dmAutomatic"};
static const char* const HelpTypeNames[] = {"htKeyword", "htContext"};
static const char* const AnchorKindNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
static const char* const BiDiModeNames[] = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                            "bdRightToLeftReadingOnly"};

const TTypeInfo TypeInfo_TAlign = MakeEnumType("TAlign", AlignNames, 6, TOrdType::UByte);
const TTypeInfo TypeInfo_TAlignment = MakeEnumType("TAlignment", AlignmentNames, 3, TOrdType::UByte);
const TTypeInfo TypeInfo_TDragMode = MakeEnumType("TDragMode", DragModeNames, 2, TOrdType::UByte);
const TTypeInfo TypeInfo_TCursor = MakeIntegerType("TCursor", TOrdType::SWord, INT16_MIN, INT16_MAX, &CursorNames);
const TTypeInfo TypeInfo_THelpType = MakeEnumType("THelpType", HelpTypeNames, 2, TOrdType::UByte);
const TTypeInfo TypeInfo_TAnchorKind = MakeEnumType("TAnchorKind", AnchorKindNames, 4, TOrdType::UByte);
const TTypeInfo TypeInfo_TAnchors = MakeSetType("TAnchors", &TypeInfo_TAnchorKind, 1);
const TTypeInfo TypeInfo_TBiDiMode = MakeEnumType("TBiDiMode", BiDiModeNames, 4, TOrdType::UByte);
const TTypeInfo TypeInfo_TColor = MakeIntegerType("TColor", TOrdType::SLong, INT32_MIN, INT32_MAX, &ColorNames);

const TTypeInfo TypeInfo_TMouseEvent = MakeMethodType("TMouseEvent");
const TTypeInfo TypeInfo_TMouseMoveEvent = MakeMethodType("TMouseMoveEvent");
const TTypeInfo TypeInfo_TMouseWheelEvent = MakeMethodType("TMouseWheelEvent");
const TTypeInfo TypeInfo_TMouseWheelUpDownEvent = MakeMethodType("TMouseWheelUpDownEvent");
const TTypeInfo TypeInfo_TMouseActivateEvent = MakeMethodType("TMouseActivateEvent");
const TTypeInfo TypeInfo_TDragOverEvent = MakeMethodType("TDragOverEvent");
const TTypeInfo TypeInfo_TDragDropEvent = MakeMethodType("TDragDropEvent");
const TTypeInfo TypeInfo_TStartDragEvent = MakeMethodType("TStartDragEvent");
const TTypeInfo TypeInfo_TEndDragEvent = MakeMethodType("TEndDragEvent");
const TTypeInfo TypeInfo_TFont = MakeClassType("TFont", &TFont::StaticClass);
