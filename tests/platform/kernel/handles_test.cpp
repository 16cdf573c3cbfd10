/*-----------------------------------------------------------------
   handles_test.cpp -- the table behind the layer's windows, device
                       contexts, drawing objects and memory blocks:
                       which handle comes out, when a freed one comes
                       back, what a full table answers
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <string>

#include "handles.h"

using layer::HandleTable;

TEST(HandleTable, GivesTheLowestFreeHandleAtOrAboveTheFirstAndNeverZero)
{
    HandleTable<std::string> t(5);
    EXPECT_EQ(t.Add("a"), 5);
    EXPECT_EQ(t.Add("b"), 6);
    EXPECT_EQ(t.Add("c"), 7);
    EXPECT_EQ(t.Find(0), nullptr);
    EXPECT_EQ(t.Find(4), nullptr);     /* below the first: never given out */
    ASSERT_NE(t.Find(6), nullptr);
    EXPECT_EQ(*t.Find(6), "b");

    /* freed handles come back at once, lowest first */
    EXPECT_TRUE(t.Free(7));
    EXPECT_TRUE(t.Free(5));
    EXPECT_EQ(t.Find(5), nullptr);
    EXPECT_FALSE(t.Free(5));           /* a second free of the same handle */
    EXPECT_FALSE(t.Free(0));
    EXPECT_FALSE(t.Free(900));
    EXPECT_EQ(t.Add("d"), 5);
    EXPECT_EQ(t.Add("e"), 7);
    EXPECT_EQ(t.Add("f"), 8);
    EXPECT_EQ(*t.Find(5), "d");        /* not what had the handle before */
    EXPECT_EQ(t.End(), 9u);
}

TEST(HandleTable, RecordsPlacedBelowTheFirstAreFoundAndFreed)
{
    HandleTable<int> t(15);
    t.Put(1, 10);
    t.Put(14, 140);
    EXPECT_EQ(t.Find(2), nullptr);     /* a place left empty */
    ASSERT_NE(t.Find(14), nullptr);
    EXPECT_EQ(*t.Find(14), 140);
    EXPECT_EQ(t.Add(150), 15);
    EXPECT_TRUE(t.Free(1));
    EXPECT_EQ(t.Add(160), 16);         /* handle 1 is not handed out by Add */
}

TEST(HandleTable, AFullTableAnswersZeroAndNoHandleReaches0xFFFF)
{
    HandleTable<int> t;
    int last = 0;
    for (int i = 1; i <= 0xFFFE; ++i)
    {
        last = t.Add(i);
        ASSERT_EQ(last, i);
    }
    EXPECT_EQ(t.Add(0), 0);
    EXPECT_EQ(t.Find(0xFFFF), nullptr);
    EXPECT_TRUE(t.Free(300));
    EXPECT_EQ(t.Add(7), 300);
    EXPECT_EQ(t.Add(8), 0);
}

TEST(HandleTable, AQuarantinedHandleWaitsForThatManyOthers)
{
    /* a quarantine of 3: handles 1..4 are made and freed in order,
       then new ones are fresh until more than 3 wait */
    HandleTable<int> t(1, 3);
    for (int h = 1; h <= 4; ++h)
        ASSERT_EQ(t.Add(h), h);
    for (int h = 1; h <= 3; ++h)
        EXPECT_TRUE(t.Free(h));
    EXPECT_EQ(t.Add(0), 5);            /* three wait: not yet */
    EXPECT_TRUE(t.Free(4));
    EXPECT_EQ(t.Add(0), 1);            /* four wait: the oldest comes back */
    EXPECT_EQ(t.Add(0), 6);
}

TEST(HandleTable, AFullQuarantinedTableReusesWhatWaits)
{
    HandleTable<int> t(1, 2048);
    for (int i = 1; i <= 0xFFFE; ++i)
        ASSERT_EQ(t.Add(i), i);
    EXPECT_EQ(t.Add(0), 0);
    EXPECT_TRUE(t.Free(40));
    EXPECT_TRUE(t.Free(20));
    EXPECT_EQ(t.Add(0), 40);           /* nothing fresh is left: oldest freed first */
    EXPECT_EQ(t.Add(0), 20);
    EXPECT_EQ(t.Add(0), 0);
}
