// The equipment editor's changes to the table: the fields its controls show and store, Add,
// Save Edits, Copy and Delete with the names they leave, and a full table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/eqpedit.h"
#include "editors/eqpedit_state.h"
#include "equip_table_fixture.h"

namespace {

// Helpers reach a field by its control number instead of its index, so a test keeps working when
// the order of EquipEditorFields() changes. The tests edit the global gEquipment table, and most
// of them first replace it through SetTable.
class EquipEditTest : public EquipTableTest {
 protected:
  // Searches the field table for the control. An unknown number records a failure without stopping
  // the test, and the first field is returned so that the reference stays valid.
  static const EquipFieldRec& Field(u16 control) {
    for (const EquipFieldRec& f : EquipEditorFields())
      if (f.control == control) return f;
    ADD_FAILURE() << "no field " << control;
    return EquipEditorFields()[0];
  }
  // A form holds its values in the same order as EquipEditorFields(), so the index found in one
  // table is used in the other. The reference returned lets a test type into the form by
  // assignment.
  static i32& Value(EquipFormRec& form, u16 control) {
    for (u32 k = 0; k < kEquipFieldCount; ++k)
      if (EquipEditorFields()[k].control == control) return form.values[k];
    ADD_FAILURE() << "no field " << control;
    return form.values[0];
  }
  static std::vector<std::string> Numbered(u32 n) {
    std::vector<std::string> names;
    for (u32 i = 0; i < n; ++i) names.push_back("Type " + std::to_string(i));
    return names;
  }
  // Starts from what the editor would show for entry `of` and replaces only the name, so saving
  // the form back to that same entry changes no other field. Entry 0 supplies the values by
  // default.
  static EquipFormRec FormNamed(const char* name, u32 of = 0) {
    EquipFormRec form = EquipFormOf(gEquipment[of]);
    form.name = name;
    return form;
  }
  static constexpr u16 kPrestige = 1030, kMoveMode = 1045, kShape = 1031, kClass = 1016, kTargetType = 1018;
};

TEST_F(EquipEditTest, EveryFieldControlLeadsToItsOwnPlaceInTheRecord) {
  // Each field written through its control lands in its own bytes and nowhere else.
  std::vector<bool> covered(kEquipRecordSize, false);
  for (const EquipFieldRec& f : EquipEditorFields()) {
    SCOPED_TRACE(f.control);
    EquipDataRec record{};
    // Both bytes of 0xABCD are nonzero, so in a zeroed record each byte the call wrote can be told
    // from the untouched ones.
    SetEquipField(&record, f, 0xABCD);
    const u8* bytes = reinterpret_cast<const u8*>(&record);
    const u32 width = f.kind == EquipFieldKind::kWord ? 2 : 1;
    for (u32 b = 0; b < kEquipRecordSize; ++b) {
      const bool inside = b >= f.offset && b < f.offset + width;
      EXPECT_EQ(bytes[b] != 0, inside) << "byte " << b;
      if (inside) {
        // The covered list outlives the loop over the fields, which is how two controls sharing a
        // byte are caught. Bytes that no control reaches are not reported.
        EXPECT_FALSE(covered[b]) << "byte " << b << " has two controls";
        covered[b] = true;
      }
    }
    // A one-byte field keeps the low byte: 0xABCD comes back as 0xCD.
    EXPECT_EQ(GetEquipField(record, f), width == 2 ? 0xABCDu : 0xCDu);
  }
  EXPECT_EQ(Field(kShape).kind, EquipFieldKind::kWord);
  EXPECT_EQ(Field(kShape).offset, offsetof(EquipDataRec, shape));
  EXPECT_EQ(Field(kClass).kind, EquipFieldKind::kList);
  EXPECT_EQ(Field(kClass).list, EquipListKind::kClasses);
}

// The same typed -1 has two meanings. In a number field it is below the range and is stored as 0;
// in a list field it means no selection, and the record's earlier value, 11 here, stays.
TEST_F(EquipEditTest, TypedNumbersAreClampedToTheirFieldAndAnUnchosenListKeepsItsValue) {
  struct Case {
    const char* what;
    u16 control;
    i32 typed;
    u32 stored;
  };
  const Case cases[] = {
      {"a byte in range", kPrestige, 44, 44},
      {"300 in a byte", kPrestige, 300, 255},
      {"-1 in a byte", kPrestige, -1, 0},
      {"letters read as 0", kPrestige, 0, 0},
      {"a word in range", kShape, 1234, 1234},
      {"70000 in a word", kShape, 70000, 65535},
      {"-1 in a word", kShape, -1, 0},
      {"a chosen list item", kTargetType, 2, 2},
      {"no list item chosen", kMoveMode, -1, 11},
      {"no class chosen", kClass, -1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EquipDataRec record{};
    record.moveMode = 11;  // the demo's forts cannot move: no list item names it
    record.unitClass = 11;
    // The form is made after the two list values are set, so it is built from a record whose 11
    // matches no list item.
    EquipFormRec form = EquipFormOf(record);
    Value(form, c.control) = c.typed;
    StoreEquipForm(form, &record);
    EXPECT_EQ(GetEquipField(record, Field(c.control)), c.stored);
  }
}

TEST_F(EquipEditTest, StoringAFormLeavesNationsSpecialsAndTheBytesWithoutAControl) {
  SetTable(Numbered(3));
  EquipRec& entry = gEquipment[2];
  entry.nations = 0x80000005u;
  entry.specials[0] = 3;
  entry.specials[3] = 14;
  // Copying into the base type keeps the record's bytes and leaves out the name pointer, which the
  // save is expected to change.
  const EquipDataRec before = entry;
  EquipFormRec form = FormNamed("Renamed", 2);
  Value(form, kPrestige) = 9;
  ASSERT_TRUE(SaveEquipmentEdits(2, form));
  EXPECT_STREQ(entry.name, "Renamed");
  // The unary plus hands the macro a promoted copy of the value instead of a reference to the
  // record's field.
  EXPECT_EQ(+entry.prestigeMultiple, 9);
  EXPECT_EQ(+entry.nations, +before.nations);
  EXPECT_EQ(+entry.specials[0], 3);
  EXPECT_EQ(+entry.specials[3], 14);
  EXPECT_EQ(+entry.reserved23, +before.reserved23);
  EXPECT_EQ(0, std::memcmp(entry.reserved48, before.reserved48, kEquipReservedSize));
  // Save Edits with nothing typed stores an empty name; the form as shown changes nothing else.
  ASSERT_TRUE(SaveEquipmentEdits(2, FormNamed("", 2)));
  EXPECT_STREQ(entry.name, "");
  EXPECT_EQ(+entry.prestigeMultiple, 9);
}

TEST_F(EquipEditTest, DeleteThenAddReusesTheEntryAndTheCountStays) {
  SetTable(Numbered(6));
  ASSERT_TRUE(DeleteEquipmentEntry(3));
  EXPECT_STREQ(gEquipment[3].name, kDeletedEquipName);
  EXPECT_EQ(FindFreeEquipmentSlot(), 3);
  // SetTable gave entry 3 the value 0xC0 + 3, so 0xC3 shows that deleting changed the name and did
  // not clear the record.
  EXPECT_EQ(+gEquipment[3].reserved23, 0xC3) << "a deleted entry keeps its other fields";
  // Starts at the opposite of the expected answer, so a call that never wrote the flag would fail
  // the check.
  bool appended = true;
  EXPECT_EQ(AddEquipmentEntry(FormNamed("Reborn"), &appended), 3);
  EXPECT_FALSE(appended);
  EXPECT_EQ(+gEquipCount, 6u);
  EXPECT_STREQ(gEquipment[3].name, "Reborn");
  EXPECT_EQ(FindFreeEquipmentSlot(), -1);
  // With no free entry it goes on the end.
  EXPECT_EQ(AddEquipmentEntry(FormNamed("New"), &appended), 6);
  EXPECT_TRUE(appended);
  EXPECT_EQ(+gEquipCount, 7u);
}

// The form has no value for reserved23 or nations, so their zeros can only come from Add clearing
// the slot before it stores the form.
TEST_F(EquipEditTest, AnAddedEntryPastTheCountStartsFromNothing) {
  SetTable(Numbered(4));
  // What a larger table loaded before left past the count: stale bytes and a freed name.
  gEquipment[4].reserved23 = 0x77;
  gEquipment[4].nations = 0xFFu;
  // The stale pointer is made to alias entry 0's live name. If Add freed or wrote through what it
  // found in the slot, entry 0 would lose its text.
  gEquipment[4].name = gEquipment[0].name;
  bool appended = false;
  ASSERT_EQ(AddEquipmentEntry(FormNamed("Fresh"), &appended), 4);
  EXPECT_EQ(+gEquipment[4].reserved23, 0);
  EXPECT_EQ(+gEquipment[4].nations, 0u);
  EXPECT_STREQ(gEquipment[0].name, "Type 0") << "the other entry's name is untouched";
  EXPECT_NE(gEquipment[4].name, gEquipment[0].name);
}

TEST_F(EquipEditTest, ACopyTakesEveryFieldAndANameBlockOfItsOwn) {
  // With 300 entries the new index no longer fits in a byte: 300 cut to eight bits would be 44,
  // and the copy would land on another entry.
  SetTable(Numbered(300));
  gEquipment[5].nations = 0x1234u;
  gEquipment[5].specials[1] = 7;
  const i32 at = CopyEquipmentEntry(5);
  ASSERT_EQ(at, 300);
  EXPECT_EQ(+gEquipCount, 301u);
  // The cast limits the comparison to the record's bytes. The name pointers are checked
  // separately, because they must differ while their texts match.
  EXPECT_EQ(0, std::memcmp(static_cast<const EquipDataRec*>(&gEquipment[300]),
                           static_cast<const EquipDataRec*>(&gEquipment[5]), kEquipRecordSize));
  EXPECT_STREQ(gEquipment[300].name, "Type 5");
  EXPECT_NE(gEquipment[300].name, gEquipment[5].name);
  EXPECT_TRUE(IsMemBlockLiveYN(gEquipment[300].name));
  // The copy raised the count to 301, so 301 is now the first index past the table.
  EXPECT_EQ(CopyEquipmentEntry(301), -1) << "no entry there";
  EXPECT_EQ(+gEquipCount, 301u);
}

TEST_F(EquipEditTest, AFullTableReusesAFreeEntryAndOtherwiseRefusesAddAndCopy) {
  SetTable(Numbered(kEquipCapacity));
  ASSERT_TRUE(DeleteEquipmentEntry(700));
  bool appended = true;
  EXPECT_EQ(AddEquipmentEntry(FormNamed("Into the gap"), &appended), 700);
  EXPECT_FALSE(appended);
  // Taken after the gap is filled, so the snapshot is the full table that both refused calls must
  // leave alone.
  const Snapshot full = Take();
  i32 added = 0, copied = 0;
  EXPECT_EQ(BoxesBy([&] { added = AddEquipmentEntry(FormNamed("One too many"), &appended); }),
            Texts{"Too many pieces of equipment.\n"});
  EXPECT_EQ(BoxesBy([&] { copied = CopyEquipmentEntry(3); }), Texts{"Too many pieces of equipment.\n"});
  EXPECT_EQ(added, -1);
  EXPECT_EQ(copied, -1);
  ExpectTableIs(full);
}

TEST_F(EquipEditTest, ATypedNameLosesItsLineEndsAndStopsWhereANamesLineStops) {
  EXPECT_EQ(EquipNameFromTyped("Two\r\nlines"), "Twolines");
  EXPECT_EQ(EquipNameFromTyped(nullptr), "");
  // Far longer than the scratch text. The result is one character short of that size, which leaves
  // room for the terminator.
  const std::string longName(5000, 'x');
  EXPECT_EQ(EquipNameFromTyped(longName.c_str()).size(), kScratchTextSize - 1);
  // The names file keeps one line per entry.
  SetTable(Numbered(2));
  // Saving strips the line end as well. Had it stayed, two entries would have written three lines,
  // and later names would shift by one.
  ASSERT_TRUE(SaveEquipmentEdits(1, FormNamed("A\nB")));
  const std::vector<u8> names = EquipmentNamesBytes();
  EXPECT_EQ(std::string(names.begin(), names.end()), "Type 0\r\nAB\r\n");
}

TEST_F(EquipEditTest, ChangesPastTheTableDoNothing) {
  SetTable(Numbered(2));
  const Snapshot before = Take();
  // Valid indexes are 0 and 1, so 2 tests the exact edge where an off-by-one check would let the
  // change through.
  EXPECT_FALSE(SaveEquipmentEdits(2, FormNamed("x")));
  EXPECT_FALSE(DeleteEquipmentEntry(2));
  EXPECT_EQ(CopyEquipmentEntry(2), -1);
  ExpectTableIs(before);
}

TEST_F(EquipEditTest, ANameThatIsNoLiveBlockIsReported) {
  SetTable(Numbered(3));
  static char notFromTheHeap[] = "stray";
  char* kept = gEquipment[1].name;
  gEquipment[1].name = notFromTheHeap;
  EXPECT_EQ(BoxesBy([] { CheckEquipmentNames(); }), Texts{"Error with equip name 1\n"});
  // The heap block goes back before the second check, and also before a later SetTable or cleanup
  // could try to free the static array.
  gEquipment[1].name = kept;
  EXPECT_TRUE(BoxesBy([] { CheckEquipmentNames(); }).empty());
}

TEST_F(EquipEditTest, TheEditorOpensOnEntryOneOnlyWhenThereAreTwo) {
  // Each round replaces the table left by the one before. Counts 0 and 1 give entry 0, and from 2
  // on the editor starts at entry 1.
  for (const auto& [count, first] : {std::pair{0u, 0u}, std::pair{1u, 0u}, std::pair{2u, 1u}, std::pair{40u, 1u}}) {
    SetTable(Numbered(count));
    EXPECT_EQ(FirstEditedEquipEntry(), first) << count;
  }
}

}  // namespace
