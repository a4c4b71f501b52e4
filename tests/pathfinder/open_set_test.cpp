// The open set against a plain sorted array that inserts by the binary
// search of the search's contract: every sequence of insertions, removals
// and takings gives the same entries in the same order, with priorities
// close together as in a search, spread wider than the set's table, and
// falling below the cheapest taken.
#include "pathfinder/open_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The sorted array as the contract states it: decreasing priorities, a new
// entry before the entry of equal priority the binary search meets.
class PlainOpenSet
{
public:
	struct Item
	{
		int Index, Priority;
	};
	void Add(int index, int priority)
	{
		int lo = 0, hi = int(items_.size());
		while (lo < hi) {
			const int mid = (lo + hi) / 2;
			if (priority > items_[mid].Priority) {
				hi = mid;
			} else if (priority == items_[mid].Priority) {
				lo = mid;
				break;
			} else if (mid == lo) {
				lo = mid + 1;
			} else {
				lo = mid;
			}
		}
		items_.insert(items_.begin() + lo, Item{index, priority});
	}
	Item TakeLast()
	{
		const Item last = items_.back();
		items_.pop_back();
		return last;
	}
	bool Remove(int index)
	{
		for (size_t i = 0; i < items_.size(); ++i) {
			if (items_[i].Index == index) {
				items_.erase(items_.begin() + long(i));
				return true;
			}
		}
		return false;
	}
	const std::vector<Item> &Items() const { return items_; }
	void Clear() { items_.clear(); }

private:
	std::vector<Item> items_;
};

// How a sequence chooses its priorities.
enum class Spread {
	Search,  // a few above the cheapest taken, as step costs give
	Rising,  // ever higher, past the size of the set's table
	Wide,    // anywhere in a range far wider than the table
	Falling, // now and then below the cheapest taken
	Level,   // at the cheapest taken or one above: entries taken from a run
	         // leave places that later entries of that run fill
};

struct Sequence
{
	const char *Name;
	Spread Priorities;
	unsigned Seed;
};

void PrintTo(const Sequence &seq, std::ostream *out)
{
	*out << seq.Name;
}

class OpenSetTest : public ::testing::Test
{
protected:
	static constexpr int Capacity = 2000;
	void SetUp() override { set_.Resize(Capacity, 20000); }
	void TearDown() override { set_.Free(); }

	OpenSet::Entry EntryOf(int index) { return {OpenSet::Pack(index % 200, index / 200), index}; }

	OpenSet set_;
	PlainOpenSet plain_;
};

class OpenSetOrderTest : public OpenSetTest, public ::testing::WithParamInterface<Sequence>
{
};

TEST_P(OpenSetOrderTest, KeepsTheSortedArraysOrder)
{
	const Sequence &seq = GetParam();
	std::mt19937 random(seq.Seed);
	auto below = [&](int n) { return int(random() % unsigned(n)); };
	// Several searches on one set: what one leaves must not show in the next.
	for (int search = 0; search < 4; ++search) {
		set_.Clear();
		plain_.Clear();
		int next_index = 0, taken = 1000 * search - 3000;
		std::vector<int> priority_of(20000, 0);
		// The last entries taken, whose places in their runs other entries
		// may hold by now.
		std::vector<int> recent;
		auto add = [&](int priority) {
			const int index = next_index++;
			priority_of[index] = priority;
			ASSERT_TRUE(set_.Add(EntryOf(index), priority));
			plain_.Add(index, priority);
		};
		add(taken);
		for (int step = 0; step < 4000 && next_index < 19000; ++step) {
			const int adds = below(4);
			for (int i = 0; i < adds && set_.Size() + 1 < Capacity; ++i) {
				int p = taken + 1 + below(8);
				switch (seq.Priorities) {
				case Spread::Search:
					break;
				case Spread::Rising:
					p = taken + 1 + below(3);
					break;
				case Spread::Wide:
					p = taken + below(20000) - 5000;
					break;
				case Spread::Falling:
					if (below(50) == 0) {
						p = taken - 1 - below(5);
					}
					break;
				case Spread::Level:
					p = taken + below(2);
					break;
				}
				add(p);
			}
			if (below(5) == 0 && !plain_.Items().empty()) {
				// A lower priority for an entry: it goes and comes back.
				const PlainOpenSet::Item &item = plain_.Items()[below(int(plain_.Items().size()))];
				const int index = item.Index, lowered = item.Priority - below(3);
				EXPECT_TRUE(set_.Remove(EntryOf(index), priority_of[index]));
				EXPECT_TRUE(plain_.Remove(index));
				priority_of[index] = lowered;
				ASSERT_TRUE(set_.Add(EntryOf(index), lowered));
				plain_.Add(index, lowered);
			}
			if (below(7) == 0 && next_index > 0) {
				// An entry already taken, or never in the set, is not removed.
				const int index = below(next_index);
				const bool held = plain_.Remove(index);
				EXPECT_EQ(set_.Remove(EntryOf(index), priority_of[index]), held) << index;
				if (held) {
					plain_.Add(index, priority_of[index]);
					ASSERT_TRUE(set_.Add(EntryOf(index), priority_of[index]));
				}
			}
			if (!recent.empty()) {
				// Nor is one taken a few steps ago (as an expanded node reached
				// again at a lower cost).
				const int index = recent[below(int(recent.size()))];
				EXPECT_EQ(set_.Remove(EntryOf(index), priority_of[index]), plain_.Remove(index)) << index;
			}
			ASSERT_EQ(set_.Size(), int(plain_.Items().size()));
			if (set_.Size() == 0) {
				break;
			}
			const PlainOpenSet::Item want = plain_.TakeLast();
			const OpenSet::Entry got = set_.TakeLast();
			ASSERT_EQ(got.Index, want.Index) << seq.Name << " search " << search << " step " << step;
			EXPECT_EQ(got.Field, EntryOf(want.Index).Field);
			taken = want.Priority;
			recent.push_back(want.Index);
			if (recent.size() > 8) {
				recent.erase(recent.begin());
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Sequences, OpenSetOrderTest,
                         ::testing::Values(Sequence{"search", Spread::Search, 1},
                                           Sequence{"search2", Spread::Search, 2},
                                           Sequence{"rising", Spread::Rising, 3},
                                           Sequence{"wide", Spread::Wide, 4},
                                           Sequence{"falling", Spread::Falling, 5},
                                           Sequence{"level", Spread::Level, 6}),
                         [](const ::testing::TestParamInfo<Sequence> &info) {
	                         return std::string(info.param.Name);
                         });

// A full set refuses the entry, says so, and keeps what it holds.
TEST_F(OpenSetTest, AFullSetRefusesMoreEntries)
{
	for (int i = 0; i + 1 < Capacity; ++i) {
		ASSERT_TRUE(set_.Add(EntryOf(i), 100 + i % 3));
		plain_.Add(i, 100 + i % 3);
	}
	testing::internal::CaptureStderr();
	EXPECT_FALSE(set_.Add(EntryOf(Capacity), 100));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "A* internal error: raise Open Set Max Size (current value 2000)\n");
	ASSERT_EQ(set_.Size(), Capacity - 1);
	while (set_.Size() > 0) {
		ASSERT_EQ(set_.TakeLast().Index, plain_.TakeLast().Index);
	}
}

} // namespace
