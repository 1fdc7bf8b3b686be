#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class LogicalOperator;

//! The result of binding a statement or a query node: the plan with its result types and names.
struct BoundStatement {
	BoundStatement();
	BoundStatement(BoundStatement &&other) noexcept;
	BoundStatement &operator=(BoundStatement &&other) noexcept;
	~BoundStatement();

	unique_ptr<LogicalOperator> plan;
	vector<LogicalType> types;
	vector<std::string> names;
};

} // namespace vellum
