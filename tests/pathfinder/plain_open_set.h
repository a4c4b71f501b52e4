// The open set of the path finder as the search's contract states it, for
// the tests to compare the engine's faster sets and searches with: one
// sorted array, entries in decreasing priority, the cheapest last, a new
// entry before the entry of equal priority that the binary search meets.
#pragma once

#include <cstddef>
#include <vector>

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

