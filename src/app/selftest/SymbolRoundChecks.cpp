#include "app/selftest/SystemAndRingGroups.h"

#include "core/missions/SymbolRound.h"

namespace quellora::app::selftest {

namespace {

SymbolRound round(int a, int b, int result, std::string_view drawn)
{
    return SymbolRound{a,
                       b,
                       result,
                       std::string(drawn),
                       {std::string(SymbolRound::plus), std::string(SymbolRound::minus),
                        std::string(SymbolRound::times), std::string(SymbolRound::divide)}};
}

} // namespace

void symbolRoundChecks(const Check& check)
{
    const SymbolRound twoAndTwo = round(2, 2, 4, SymbolRound::plus);
    const SymbolRound twentySevenAndThree = round(27, 3, 9, SymbolRound::divide);
    check("2 × 2 = 4 is accepted when + was drawn",
          holds([&] { return twoAndTwo.isCorrect(SymbolRound::times) && twoAndTwo.isCorrect(SymbolRound::plus); }));
    check("2 − 2 = 4 is still wrong",
          holds([&] { return !twoAndTwo.isCorrect(SymbolRound::minus) && !twoAndTwo.isCorrect(SymbolRound::divide); }));
    check("27 ÷ 3 = 9 is right, 27 × 3 isn't", holds([&] {
              return twentySevenAndThree.isCorrect(SymbolRound::divide)
                     && !twentySevenAndThree.isCorrect(SymbolRound::times);
          }));
    check("every generated symbol round is solvable", holds([] {
              SplitMix64 random{0x5E1F7E57};
              for (int difficulty = 1; difficulty <= 5; ++difficulty) {
                  const auto rounds = SymbolRound::make(200, difficulty, random);
                  if (rounds.size() != 200)
                      return false;
                  for (const auto& generated : rounds)
                      if (!generated.isCorrect(generated.symbol))
                          return false;
              }
              return true;
          }));
}

} // namespace quellora::app::selftest
