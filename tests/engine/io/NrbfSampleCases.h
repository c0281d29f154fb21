/*
 * Turns sample records of many types into one uniform list of cases. Each case hides its record
 * type behind functions that write the expected value, give its JSON, or read bytes or JSON into a
 * new record and show the result. A test loops over the list and needs no knowledge of the types.
 */
#pragma once
// Every reference record as a type-erased case, so tests can run over all of them.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSamples.h"

namespace samples {

struct Case {
  std::string name;
  std::function<std::string()> write;  // our bytes for the expected value
  std::function<std::string()> expectedJson;
  // Reads `bytes` as the case's record; gives the JSON of what was read and its bytes again.
  std::function<bool(std::string_view bytes, std::string& json, std::string& rewritten, std::string& error)> read;
  // Reads `text` as JSON into a default record; gives the JSON of what was read.
  std::function<bool(std::string_view text, std::string& json, std::string& error)> readJson;
};

// The value sits behind a shared pointer, so copying a Case, as building the vector from a braced
// list does, copies only the pointer and both writers keep using the same record. The two readers
// capture nothing, since the type T is all they need.
template <class T>
Case MakeCase(std::string name, T value) {
  auto shared = std::make_shared<T>(std::move(value));
  return Case{std::move(name), [shared] { return engine::NrbfWrite(*shared); },
              [shared] { return engine::JsonWrite(*shared); },
              [](std::string_view bytes, std::string& json, std::string& rewritten, std::string& error) {
                // Each read starts from a default record, so nothing of the expected value can
                // leak into the result. On failure `json` and `rewritten` stay as the caller
                // passed them.
                T got;
                if (!engine::NrbfRead(bytes, got, &error)) return false;
                json = engine::JsonWrite(got);
                rewritten = engine::NrbfWrite(got);
                return true;
              },
              [](std::string_view text, std::string& json, std::string& error) {
                T got;
                // Unlike the binary reader, this fills `json` even when reading fails, so a caller
                // can see which fields were still read.
                bool ok = engine::JsonRead(text, got, &error);
                json = engine::JsonWrite(got);
                return ok;
              }};
}

// The names double as file names: tests append ".bin" or ".json" to them, so a renamed case needs
// renamed files. One record type may appear under several names, as PopUpShown does with filled
// and with empty lists. The records are built anew on each call.
inline std::vector<Case> AllCases() {
  return {
      MakeCase("PlayerData", MakePlayerData()),
      MakeCase("Vec2D", Vec2D{-3.5f, 1e-7f}),
      MakeCase("BallSave", MakeBallSave()),
      MakeCase("BallsData", MakeBallsData()),
      MakeCase("BallDropperNewData",
               BallDropperNewData{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}),
      MakeCase("BallKillerData", BallKillerData{DotNetNaN()}),
      MakeCase("DollarPositions", MakeDollarPositions()),
      MakeCase("DataArray_GearInfo", MakeDataArrayGearInfo()),
      MakeCase("GearInfo", GearInfo{2, 9, V(-0.5f, 7.125f)}),
      MakeCase("IncomePerSecond", IncomePerSecond{1, 2.5e-5}),
      MakeCase("MapIncomePerSeconds", MapIncomePerSeconds{{{0, 12.75}, {1, 9.87654321e15}}}),
      MakeCase("TurretGO", TurretGO{3, "turret-\xc3\xa9-\xe2\x98\x85", Vec2D{1.5f, -2.5f}, 1}),
      MakeCase("TurretGoWrapped", MakeTurretGoWrapped()),
      MakeCase("Progress", Progress{-1e-300, std::numeric_limits<double>::infinity(), 7}),
      MakeCase("Increment", MakeIncrement()),
      MakeCase("FloatArray", FloatArray{}),
      MakeCase("PowerUp", MakePowerUp()),
      MakeCase("PopUpShown", MakePopUpShown()),
      MakeCase("PopUpShown_bothEmpty", PopUpShown{}),
      MakeCase("Prompt", Prompt{30.0f, -0.001f, false, ""}),
      MakeCase("MergePlaceData", MergePlaceData{8, "Tour \xe2\x98\x85 niveau 3", 2}),
      MakeCase("UnlockableArea", UnlockableArea{true}),
      MakeCase("MultiplerData", MultiplerData{false}),
      MakeCase("GearDataWrapped", GearDataWrapped{100, 0, -3}),
      MakeCase("TutorialWrapper", TutorialWrapper{4, 0x7f00ff}),
      MakeCase("Extras", MakeExtras()),
  };
}

}  // namespace samples
