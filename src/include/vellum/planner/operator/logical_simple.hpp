#pragma once

#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! A statement that the executing side carries out from its parse information alone
//! (transactions, ATTACH, DETACH, LOAD, ...); the operator type says which. No children.
class LogicalSimple : public LogicalOperator {
public:
	LogicalSimple(LogicalOperatorType type, unique_ptr<ParseInfo> info);

	unique_ptr<ParseInfo> info;

public:
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }
	bool RequireOptimizer() const override { return false; }

protected:
	//! One BOOLEAN, five VARCHAR for UPDATE EXTENSIONS.
	void ResolveTypes() override;
};

} // namespace vellum
