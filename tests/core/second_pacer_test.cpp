#include "scheduling/second_pacer.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(SecondPacer, EverySecondOnceWhatevertheTimerDoes) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> arrivals;  // ms after the start at 1000.400 s
        std::vector<std::vector<std::int64_t>> due;
    } cases[] = {
        {"on time", {620, 1620, 2620}, {{1001}, {1002}, {1003}}},
        {"early callbacks, then one that is late", {500, 590, 1620}, {{}, {}, {1001, 1002}}},
        {"1.2 s gaps", {1200, 2400, 3600, 4800}, {{1001}, {1002}, {1003, 1004}, {1005}}},
        {"4 s gap", {600, 4600}, {{1001}, {1002, 1003, 1004, 1005}}},
        {"5 s gap caught up", {600, 5600}, {{1001}, {1002, 1003, 1004, 1005, 1006}}},
        {"6 s gap is a jump", {600, 6600}, {{1001}, {1007}}},
        {"2 h jump", {600, 7200600, 7201600}, {{1001}, {8201}, {8202}}},
        {"clock set back", {600, -4400, -3400}, {{1001}, {996}, {997}}},
    };
    for (const auto& c : cases) {
        SecondPacer p;
        const std::int64_t start = 1000400;
        p.Start(start);
        for (size_t i = 0; i < c.arrivals.size(); ++i)
            EXPECT_EQ(p.Due(start + c.arrivals[i]), c.due[i]) << c.name << " arrival " << i;
    }
}

TEST(SecondPacer, AimsJustAfterTheNextBoundary) {
    EXPECT_EQ(SecondPacer::NextDelayMs(1000400), 600 + SecondPacer::kBoundaryMarginMs);
    EXPECT_EQ(SecondPacer::NextDelayMs(1000000), 1000 + SecondPacer::kBoundaryMarginMs);
    EXPECT_EQ(SecondPacer::NextDelayMs(1000999), 1 + SecondPacer::kBoundaryMarginMs);
}

}  // namespace
}  // namespace vlm
