#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <type_traits>
#include <utility>

namespace vellum {

class Allocator;

//! The owner of one physical plan: every operator lives in one arena, is listed once in
//! creation order, and is destroyed with the plan, also when no longer reachable from the
//! root. Held by a unique_ptr and moved, never copied. Built by one thread, then only read.
class PhysicalPlan {
public:
	//! An empty plan whose arena draws from the allocator (the database's).
	explicit PhysicalPlan(Allocator &allocator);
	//! Runs every operator's destructor in creation order, then frees the arena at once.
	~PhysicalPlan();

	PhysicalPlan(const PhysicalPlan &) = delete;
	PhysicalPlan &operator=(const PhysicalPlan &) = delete;

	//! Constructs an operator of class T in the arena with the plan as first argument, records
	//! it and returns it.
	template <class T, class... ARGS>
	PhysicalOperator &Make(ARGS &&...args) {
		static_assert(std::is_base_of<PhysicalOperator, T>::value, "a plan holds physical operators");
		auto &op = *arena.Make<T>(*this, std::forward<ARGS>(args)...);
		operators.push_back(op);
		return op;
	}

	//! The root; InternalException while it is unset.
	PhysicalOperator &Root() const { return *root; }
	void SetRoot(PhysicalOperator &op) { root = &op; }

	ArenaAllocator &ArenaRef() { return arena; }
	//! Every operator made in this plan, in creation order.
	const vector<reference<PhysicalOperator>> &Operators() const { return operators; }

private:
	ArenaAllocator arena;
	vector<reference<PhysicalOperator>> operators;
	optional_ptr<PhysicalOperator> root;
};

} // namespace vellum
