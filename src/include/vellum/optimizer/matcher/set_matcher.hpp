#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace vellum {

//! Matches a list of child patterns against a list of child expressions. A successful match
//! appends the bindings of the matchers in matcher order; a failed one may leave partial
//! bindings behind, which the caller discards.
class SetMatcher {
public:
	//! How the matchers (m of them) are assigned to the expressions (e of them).
	enum class Policy : uint8_t {
		//! e = m; matcher i matches expression i.
		ALL_IN_ORDER = 0,
		//! e = m; each matcher matches a different expression, in any arrangement.
		ALL_ANY_ORDER = 1,
		//! e >= m; each matcher matches a different expression; the rest are ignored.
		SUBSET_ANY_ORDER = 2,
		//! e >= m; matcher i matches expression i; the expressions after the first m are ignored.
		PREFIX_IN_ORDER = 3,
		//! As SUBSET_ANY_ORDER, without the count test (more matchers than expressions fail by
		//! themselves); what a matcher starts with.
		UNSET = 4
	};

	template <class T, class MATCHER>
	static bool Match(vector<unique_ptr<MATCHER>> &matchers, vector<reference<T>> &entries,
	                  vector<reference<T>> &bindings, Policy policy) {
		switch (policy) {
		case Policy::ALL_IN_ORDER:
		case Policy::PREFIX_IN_ORDER:
			if (policy == Policy::ALL_IN_ORDER ? entries.size() != matchers.size() : entries.size() < matchers.size()) {
				return false;
			}
			for (idx_t i = 0; i < matchers.size(); i++) {
				if (!matchers[i]->Match(entries[i].get(), bindings)) {
					return false;
				}
			}
			return true;
		case Policy::ALL_ANY_ORDER:
			if (entries.size() != matchers.size()) {
				return false;
			}
			break;
		case Policy::SUBSET_ANY_ORDER:
			if (entries.size() < matchers.size()) {
				return false;
			}
			break;
		case Policy::UNSET:
			break;
		}
		if (matchers.empty()) {
			return true;
		}
		return MatchRecursive(matchers, entries, bindings, std::unordered_set<idx_t>(), 0);
	}

	//! Depth-first search for the first assignment in the order of the expression positions:
	//! matcher m tries every expression not yet taken; the bindings of an abandoned attempt are
	//! cut off before the next position is tried.
	template <class T, class MATCHER>
	static bool MatchRecursive(vector<unique_ptr<MATCHER>> &matchers, vector<reference<T>> &entries,
	                           vector<reference<T>> &bindings, std::unordered_set<idx_t> excluded, idx_t m) {
		if (m == matchers.size()) {
			return true;
		}
		auto binding_count = bindings.size();
		for (idx_t e = 0; e < entries.size(); e++) {
			if (excluded.find(e) != excluded.end()) {
				continue;
			}
			if (matchers[m]->Match(entries[e].get(), bindings)) {
				auto next_excluded = excluded;
				next_excluded.insert(e);
				if (MatchRecursive(matchers, entries, bindings, std::move(next_excluded), m + 1)) {
					return true;
				}
			}
			bindings.erase(bindings.begin() + static_cast<std::ptrdiff_t>(binding_count), bindings.end());
		}
		return false;
	}
};

} // namespace vellum
