#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ClientContext;
class Expression;
class ExpressionExecutor;
class TableFilter;

//! What one scan needs to evaluate one table filter row by row; a plain state for filters that
//! need none. Never shared between threads: every scan state builds its own.
class TableFilterState {
public:
	virtual ~TableFilterState() = default;

	//! The state of the filter. InternalException "Unsupported filter type for
	//! TableFilterState::Initialize" for an IN or dynamic filter that is not wrapped in an
	//! optional filter (they only serve to skip data).
	static unique_ptr<TableFilterState> Initialize(ClientContext &context, const TableFilter &filter);

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! One child state per child filter of an AND, in order.
class ConjunctionAndFilterState : public TableFilterState {
public:
	vector<unique_ptr<TableFilterState>> child_states;
};

//! One child state per child filter of an OR, in order.
class ConjunctionOrFilterState : public TableFilterState {
public:
	vector<unique_ptr<TableFilterState>> child_states;
};

//! An executor loaded with the expression of an expression filter.
class ExpressionFilterState : public TableFilterState {
public:
	ExpressionFilterState(ClientContext &context, const Expression &expression);
	~ExpressionFilterState() override;

	unique_ptr<ExpressionExecutor> executor;
};

} // namespace vellum
