#pragma once
#include "store/RecordFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The basic, dependant and personal deductions of the dependants screen, computed from the
// counts and amounts that screen reads, and the layout of the DependantsRecord. No screen here.
// Arrays are numbered from 1 as the screen numbers them; element 0 is unused.
namespace dependants {

// Yen per person counted in each row of the conditions table, and per person in the household
// (the employee included).
inline constexpr int32_t DisabledUnit = 270000;                    // 障害者/勤労学生
inline constexpr int32_t SpeciallyDisabledUnit = 400000;           // 特別障害者
inline constexpr int32_t CohabitingSpeciallyDisabledUnit = 750000; // 同居特別障害者
inline constexpr int32_t SpecifiedDependantUnit = 250000;          // 特定扶養家族
inline constexpr int32_t ElderlyDependantUnit = 100000;            // 老人扶養
inline constexpr int32_t CohabitingParentUnit = 200000;            // 同居老親等
inline constexpr int32_t PersonUnit = 380000;

// Fixed amounts of the status choices: the employee's own and the spouse's.
inline constexpr int32_t SelfDisabledAmount = 270000;            // amount 2
inline constexpr int32_t SelfSpeciallyDisabledAmount = 400000;   // amount 3
inline constexpr int32_t SelfSpecialWidowAmount = 350000;        // amount 5
inline constexpr int32_t SpouseDisabledAmount = 270000;          // amount 6
inline constexpr int32_t SpouseSpeciallyDisabledAmount = 400000; // amount 7
inline constexpr int32_t SpouseCohabitingAmount = 750000;        // amount 8
inline constexpr int32_t SpouseElderlyAmount = 100000;           // amount 9

// dependantDeductionAmounts 1..17: 1 to 9 the choices (4 carried, never totalled), 10 to 15 the
// condition counts times their units, 16 the persons, 17 the total.
using Amounts = std::array<int32_t, 18>;
// conditionCounts 1..8: the six 合計 counts (特定扶養家族 before 老人扶養), the persons from
// the box "扶養家族の人数合計", and the spouse-condition flag.
using Counts = std::array<int32_t, 9>;
// conditionWorkCounts 1..26: 1 to 12 and 19 to 22 read from the table, 13 to 18 its row sums.
using WorkCounts = std::array<int32_t, 27>;

// Units of conditionCounts 1 to 6.
inline constexpr std::array<int32_t, 7> CountUnits{0,
                                                   DisabledUnit,
                                                   SpeciallyDisabledUnit,
                                                   CohabitingSpeciallyDisabledUnit,
                                                   SpecifiedDependantUnit,
                                                   ElderlyDependantUnit,
                                                   CohabitingParentUnit};

// Amount 17: every amount from 1 to 16 except 4. Overflow beyond 32 bits raises.
int32_t deductionTotal(const Amounts &amounts);

// The employee's own status as the dependants screen shows it ("本人の条件").
enum class OwnStatus {
    None,
    Disabled,
    Student,
    SpeciallyDisabled,
    Widow,
    Widower,
    SpecialWidow,
    Elderly
};
// From the shown text; blanks inside it are ignored ("寡  婦" is 寡婦). Unknown texts are None.
OwnStatus ownStatus(std::string_view shown);

struct Calculation {
    WorkCounts work{};          // the elements given, with the row sums 13 to 18 added
    Counts counts{};            // as stored: 8 is always 0, 7 is 0 after a reset
    Amounts amounts{};          // as stored
    int32_t shownTotal = 0;     // the total before any reset, which the screen shows first
    bool reset = false;         // more conditions than persons: the entries are thrown out
    int32_t conditionTotal = 0; // the six row sums added
};

// work: elements 1 to 12 and 19 to 22 as read (0 where a box could not be read); persons: the
// persons box (0 likewise); amounts: 1 to 9 as the choices left them, 4 carried; own: the
// employee's status, which tells whether an own mark repeats the own choice.
// After a reset amounts 6 to 15 are 0 and 16 and 17 follow the persons count of 0, so the
// stored record adds up. Counts outside the small whole numbers the record's readers take
// (-32,768 to 32,767) and amounts beyond 32 bits raise rt::RtError(rt::Err::Overflow).
Calculation calculate(const WorkCounts &work, int32_t persons, const Amounts &amounts,
                      OwnStatus own = OwnStatus::None);

// One DependantsRecord: 92 lines, of which the readers take the first 80.
struct Record {
    Amounts amounts{};
    Counts counts{};
    std::array<std::string, 49> personTexts{}; // 1..48; element 7 has no line
    std::array<int32_t, 3> zeroPair{};         // lines 73 and 74, always written as 0
    std::array<int32_t, 7> categoryCounts{};   // lines 75 to 80: conditionWorkCounts 7 to 12
};

inline constexpr int RecordLines = 92;

record::Writer recordLines(const Record &r);
// Lines 1 to 80; a short or malformed file raises and the caller keeps what it had.
Record readRecord(record::Reader &in);
// The same into r in place, value by value: a file that ends early or holds a value that is
// not a number raises and leaves r filled up to there. Without categoryCounts the reading
// stops after line 74, where the print's loader stops.
void readRecord(record::Reader &in, Record &r, bool categoryCounts = true);

} // namespace dependants
