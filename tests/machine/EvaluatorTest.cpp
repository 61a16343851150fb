/*
 * Feeds hand-built replies to the shared evaluator and compares its flags, its first excited reel
 * and its logged errors with what is expected. The bet, the replies, the venue index and the
 * evaluator are shared by the whole process, so each test starts from a bet of 100 with empty
 * replies, and the teardown puts the shared state back. Log capture is switched on before a test
 * body runs, because the errors are read from it afterwards.
 */
#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/data/UserData.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "net/NetworkData.h"
#include "platform/log/SystemLog.h"

// The evaluator's rules are checked through the machine tool against tests/machine/expected; these
// are what a table of replies cannot show: the shared instance, a machine with no reply yet, and
// how often a bad bet is logged.

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using engine::SystemLog;

// Reading also empties the capture, so a second call returns just what was logged since the first;
// the fixture drops the result of takeCaptured() for the same effect.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const SystemLog::Record& r : SystemLog::takeCaptured()) {
        if (r.priority == SystemLog::Priority::Error) out.push_back(r.text);
    }
    return out;
}

class EvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemLog::setCapturing(true);
        SystemLog::takeCaptured();
        savedBet_ = UserData::totalBet;
        // Against this bet the 5000 won in everything() is 50 times the stake, which is enough to
        // set the mega, big and plain win flags together.
        UserData::totalBet = 100;
        NetworkData::spinResponse = boost::make_shared<dao::SpinResponse>();
        NetworkData::spinResponseList = boost::make_shared<dao::SpinResponseList>();
    }
    void TearDown() override {
        UserData::totalBet = savedBet_;
        NetworkData::resetAll();
        SceneType::setCurrentIndex(0);
        EvaluatorImpl::Instance->init();
        SystemLog::takeCaptured();
        SystemLog::setCapturing(false);
    }

    // A reply that sets every flag of the evaluator in venue 0.
    static dao::SpinResponse everything() {
        dao::SpinResponse r;
        // The outer list is the reels and each inner list one reel's rows. Reels 0 and 1 both hold
        // 12 and 11, and the first excited reel is expected to be 2, the one after them.
        r.__set_slot({{12, 11, 0}, {12, 11, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}});
        r.__set_lineWinInfo({{0, 10, 5, 5000}});
        r.__set_isFreeSpin(true);
        r.__set_freeSpinTimes(3);
        r.__set_freeSpinLeft(3);
        r.__set_bonusTimes(1);
        r.__set_jackpotWin(1);
        r.__set_spinWin(5000);
        r.__set_totalWin(5000);
        r.__set_levelUp(1);
        return r;
    }

    // Copies the flags in a fixed order so that one comparison covers all twelve; the index in a
    // failure message is the position in this list.
    static std::vector<bool> flags() {
        const IEvaluator& e = *EvaluatorImpl::Instance;
        return {e.hasAnyWin,     e.isExcited,       e.isMegaWin,  e.isBigWin,   e.isWin,
                e.isFiveOfAKind, e.hasBonusGame,    e.hasNewFreeSpins, e.hasJackpot, e.hasLevelUp,
                e.isFreeSpinRound, e.hasFreeSpinsLeft};
    }

    int savedBet_ = 0;
};

// All twelve flags are first shown to be true, otherwise a flag that init() forgets could pass as
// cleared.
TEST_F(EvaluatorTest, InitClearsWhatTheLastClassificationSet) {
    SceneType::setCurrentIndex(0);
    *NetworkData::spinResponse = everything();
    EvaluatorImpl::Instance->anlyze();
    EXPECT_EQ(flags(), std::vector<bool>(12, true));
    EXPECT_EQ(EvaluatorImpl::Instance->firstExcitedReel, 2);

    EXPECT_TRUE(EvaluatorImpl::Instance->init());
    EXPECT_EQ(flags(), std::vector<bool>(12, false));
    EXPECT_EQ(EvaluatorImpl::Instance->firstExcitedReel, IEvaluator::kNoExcitedReel);
    EXPECT_TRUE(errors().empty());
}

TEST_F(EvaluatorTest, AMachineWithoutAReplyYetHasNoFlagsAndNoPredicates) {
    SceneType::setCurrentIndex(9);
    *NetworkData::spinResponse = everything();
    EvaluatorImpl::Instance->anlyze();
    NetworkData::spinResponseList->__set_responseList({everything(), everything()});
    // The predicate holds while replies exist, so the false further down comes from the dropped
    // reply and not from the venue or the symbols. Null is accepted for both outputs.
    ASSERT_TRUE(EvaluatorImpl::isNinja(nullptr, nullptr));

    NetworkData::dropSpinResponse();
    EXPECT_EQ(NetworkData::spinResponse, nullptr);
    EvaluatorImpl::Instance->anlyze();
    EXPECT_EQ(flags(), std::vector<bool>(12, false));
    EXPECT_EQ(EvaluatorImpl::Instance->firstExcitedReel, IEvaluator::kNoExcitedReel);
    EXPECT_EQ(errors(), std::vector<std::string>{"no spin reply to classify"});

    // The -1 values show that a false answer leaves both outputs untouched.
    int row = -1, reel = -1;
    EXPECT_FALSE(EvaluatorImpl::isNinja(&row, &reel));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(reel, -1);
    EXPECT_FALSE(EvaluatorImpl::isExpAdd());
    SceneType::setCurrentIndex(3);
    EXPECT_FALSE(EvaluatorImpl::isFruitSpecial());
}

// The login's bet values can make the total bet 0 or less; every result would then be a mega win.
TEST_F(EvaluatorTest, ABetOfNothingGivesNoWinClassAndIsLoggedOncePerBet) {
    SceneType::setCurrentIndex(6);
    // A win of 0 is enough here: 0 is not below any positive multiple of a bet of 0 or -20.
    NetworkData::spinResponse->__set_spinWin(0);
    for (const int bet : {0, 0, -20, -20}) {
        UserData::totalBet = bet;
        EvaluatorImpl::Instance->anlyze();
        EXPECT_FALSE(EvaluatorImpl::Instance->isMegaWin || EvaluatorImpl::Instance->isBigWin ||
                     EvaluatorImpl::Instance->isWin);
    }
    UserData::totalBet = 100;
    EvaluatorImpl::Instance->anlyze();
    // A good bet in between makes the next bad one count as new. The bets 0, 0, -20, -20, 100, 0
    // therefore log three errors: at the first 0, the first -20 and the last 0.
    UserData::totalBet = 0;
    EvaluatorImpl::Instance->anlyze();
    EXPECT_EQ(errors(), (std::vector<std::string>{"total bet 0 is not above 0: spin win 0 gets no win class",
                                                  "total bet -20 is not above 0: spin win 0 gets no win class",
                                                  "total bet 0 is not above 0: spin win 0 gets no win class"}));
}

}  // namespace
