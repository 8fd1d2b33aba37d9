/*
 * Holds the fixed table of command-line key names by key number and looks names and numbers up in
 * it. Both lookups scan all 121 entries linearly. findKeyNumber compares through comparableName,
 * so spellings it normalises alike match; keyNameOf matches the number exactly. Numbers with no
 * entry (17 to 20, 104 and anything from 126 on) give none or an empty name.
 */
#include "models/keyboard_commands/key_names.h"

#include "models/keyboard_commands/closest_names.h"

#include <array>

namespace norvane::commands {
namespace {

// In key number order; each name follows the key's factory code (see DefaultKeyCodeTable). Key
// 17 (a special key the catalogue has no function for), 18 to 20, 104 and 126 on are not keys.
constexpr std::array<KeyName, 121> kKeyNames{{
    {0, "Esc"},           {1, "F1"},            {2, "F2"},           {3, "F3"},           {4, "F4"},
    {5, "F5"},            {6, "F6"},            {7, "F7"},           {8, "F8"},           {9, "F9"},
    {10, "F10"},          {11, "F11"},          {12, "F12"},         {13, "PrintScreen"}, {14, "ScrollLock"},
    {15, "Pause"},        {16, "GameMode"},     {21, "Grave"},       {22, "1"},           {23, "2"},
    {24, "3"},            {25, "4"},            {26, "5"},           {27, "6"},           {28, "7"},
    {29, "8"},            {30, "9"},            {31, "0"},           {32, "Minus"},       {33, "Equal"},
    {34, "Backspace"},    {35, "Insert"},       {36, "Home"},        {37, "PageUp"},      {38, "NumLock"},
    {39, "NumSlash"},     {40, "NumStar"},      {41, "NumMinus"},    {42, "Tab"},         {43, "Q"},
    {44, "W"},            {45, "E"},            {46, "R"},           {47, "T"},           {48, "Y"},
    {49, "U"},            {50, "I"},            {51, "O"},           {52, "P"},           {53, "LeftBracket"},
    {54, "RightBracket"}, {55, "Backslash"},    {56, "Delete"},      {57, "End"},         {58, "PageDown"},
    {59, "Num7"},         {60, "Num8"},         {61, "Num9"},        {62, "IsoHash"},     {63, "CapsLock"},
    {64, "A"},            {65, "S"},            {66, "D"},           {67, "F"},           {68, "G"},
    {69, "H"},            {70, "J"},            {71, "K"},           {72, "L"},           {73, "Semicolon"},
    {74, "Quote"},        {75, "Enter"},        {76, "Num4"},        {77, "Num5"},        {78, "Num6"},
    {79, "Henkan"},       {80, "Muhenkan"},     {81, "Hangul"},      {82, "Hanja"},       {83, "Katakana"},
    {84, "LeftShift"},    {85, "Z"},            {86, "X"},           {87, "C"},           {88, "V"},
    {89, "B"},            {90, "N"},            {91, "M"},           {92, "Comma"},       {93, "Period"},
    {94, "Slash"},        {95, "RightShift"},   {96, "UpArrow"},     {97, "Num1"},        {98, "Num2"},
    {99, "Num3"},         {100, "Ro"},          {101, "Yen"},        {102, "IsoBackslash"}, {103, "NumComma"},
    {105, "LeftCtrl"},    {106, "LeftWin"},     {107, "LeftAlt"},    {108, "Space"},      {109, "RightAlt"},
    {110, "Fn"},          {111, "Menu"},        {112, "RightCtrl"},  {113, "LeftArrow"},  {114, "DownArrow"},
    {115, "RightArrow"},  {116, "Num0"},        {117, "NumPeriod"},  {118, "NumEnter"},   {119, "NumPlus"},
    {120, "M1"},          {121, "M2"},          {122, "M3"},         {123, "M4"},         {124, "M5"},
    {125, "RightWin"},
}};

}  // namespace

std::span<const KeyName> keyNames()
{
    // The span views a namespace-scope constexpr array, so it stays valid for the whole program
    // run.
    return kKeyNames;
}

std::optional<size_t> findKeyNumber(std::string_view name)
{
    // The wanted name is normalised once, each table name on every comparison; the first entry
    // that matches wins.
    const std::string wanted = comparableName(name);
    for (const KeyName& key : kKeyNames) {
        if (comparableName(key.name) == wanted) return key.keyNumber;
    }
    return std::nullopt;
}

std::string_view keyNameOf(size_t keyNumber)
{
    // A number with no entry, such as 17 or 104, gives an empty view.
    for (const KeyName& key : kKeyNames) {
        if (key.keyNumber == keyNumber) return key.name;
    }
    return {};
}

}  // namespace norvane::commands
