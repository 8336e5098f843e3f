/*
 * Builds arithmetic rounds with one operator marked as drawn and tests how they judge the four
 * possible operators. Two hand-picked equations are compared with what their examples accept and
 * refuse, then batches from the round generator are tested for a usable answer. Each assertion
 * runs inside holds, so an exception fails that check alone and the next one still runs.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/missions/SymbolExamples.h"
#include "core/missions/SymbolRound.h"

namespace quellora::app::selftest {

namespace {

SymbolRound round(const symbolExamples::Equation& equation, std::string_view drawn)
{
    return SymbolRound{equation.a,
                       equation.b,
                       equation.result,
                       std::string(drawn),
                       {std::string(SymbolRound::plus), std::string(SymbolRound::minus),
                        std::string(SymbolRound::times), std::string(SymbolRound::divide)}};
}

// Whether the round judges each of the four operators as the example says:
// those it accepts (`right`) or those it refuses (`!right`).
bool judgedAsTheExample(const SymbolRound& round, const symbolExamples::Equation& example, bool right)
{
    // Operators on the other side of the example are skipped, so one call proves half the
    // judgement. For 2 and 2 giving 4, a call with true looks at + and ×, and a call with false
    // looks at − and ÷.
    for (const auto op : symbolExamples::operators)
        if (example.accepts(op) == right && round.isCorrect(op) != right)
            return false;
    return true;
}

} // namespace

void symbolRoundChecks(const Check& check)
{
    using symbolExamples::twentySevenAndThree;
    using symbolExamples::twoAndTwo;
    const SymbolRound twoAndTwoRound = round(twoAndTwo, SymbolRound::plus);
    const SymbolRound twentySevenAndThreeRound = round(twentySevenAndThree, SymbolRound::divide);
    check("2 × 2 = 4 is accepted when + was drawn",
          holds([&] { return judgedAsTheExample(twoAndTwoRound, twoAndTwo, true); }));
    check("2 − 2 = 4 is still wrong", holds([&] { return judgedAsTheExample(twoAndTwoRound, twoAndTwo, false); }));
    check("27 ÷ 3 = 9 is right, 27 × 3 isn't", holds([&] {
              return judgedAsTheExample(twentySevenAndThreeRound, twentySevenAndThree, true)
                     && judgedAsTheExample(twentySevenAndThreeRound, twentySevenAndThree, false);
          }));
    check("every generated symbol round is solvable", holds([] {
              // The fixed seed gives every run the same sequence, and one generator serves all
              // five difficulties, so changing an earlier batch also changes the later ones.
              SplitMix64 random{0x5E1F7E57};
              for (int difficulty = 1; difficulty <= 5; ++difficulty) {
                  const auto rounds = SymbolRound::make(200, difficulty, random);
                  // An empty or short batch would otherwise pass the loop below without proving
                  // anything.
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
