#include "app/desktop/SpanAllocator.h"

#include <gtest/gtest.h>

namespace ct::desktop {
namespace {

using Span = SpanAllocator::Span;

TEST(SpanAllocator, GrowsAtLeastTwofoldAndHandsOutRunsThatDoNotOverlap) {
  SpanAllocator spans;
  EXPECT_EQ(spans.take(10), (Span{0, 10}));
  EXPECT_EQ(spans.capacity(), 10u);
  EXPECT_EQ(spans.take(3), (Span{10, 3}));
  EXPECT_EQ(spans.capacity(), 20u);
  // The rest of the grown store serves what fits before it grows again.
  EXPECT_EQ(spans.take(7), (Span{13, 7}));
  EXPECT_EQ(spans.capacity(), 20u);
  EXPECT_EQ(spans.take(50), (Span{20, 50}));
  EXPECT_EQ(spans.capacity(), 70u);
  EXPECT_EQ(spans.used(), 70u);
  EXPECT_EQ(spans.take(0), (Span{}));
}

TEST(SpanAllocator, RunsGivenBackAreJoinedAndTakenAgainBeforeTheStoreGrows) {
  SpanAllocator spans;
  const Span a = spans.take(4), b = spans.take(4), c = spans.take(8), d = spans.take(16);
  ASSERT_EQ(spans.capacity(), 32u);
  spans.give(a);
  spans.give(c);
  // 4 free, then 8 free, apart: 6 fits only in the second.
  EXPECT_EQ(spans.take(6), (Span{8, 6}));
  spans.give({8, 6});
  // b between them comes back: one run of 16 from 0.
  spans.give(b);
  EXPECT_EQ(spans.take(16), (Span{0, 16}));
  EXPECT_EQ(spans.capacity(), 32u);
  EXPECT_EQ(spans.used(), 32u);
  spans.give(d);
  spans.give({0, 16});
  EXPECT_EQ(spans.used(), 0u);
  EXPECT_EQ(spans.take(32), (Span{0, 32}));
}

TEST(SpanAllocator, AFreeRunAtTheEndIsPartOfWhatGrowingAdds) {
  SpanAllocator spans;
  const Span a = spans.take(8);
  const Span b = spans.take(8);
  spans.give(b);
  // 8 free at the end: 12 takes it and 4 more, and the store doubles.
  EXPECT_EQ(spans.take(12), (Span{8, 12}));
  EXPECT_EQ(spans.capacity(), 32u);
  spans.give(a);
  EXPECT_EQ(spans.take(12), (Span{20, 12}));
  EXPECT_EQ(spans.take(8), (Span{0, 8}));
  EXPECT_EQ(spans.used(), 32u);
}

}  // namespace
}  // namespace ct::desktop
