#pragma once

#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/parsed_data/bound_pragma_info.hpp"

namespace vellum {

//! A call of a PRAGMA function that acts on the connection when it runs. No children.
class LogicalPragma : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_PRAGMA;

	explicit LogicalPragma(unique_ptr<BoundPragmaInfo> info);

	unique_ptr<BoundPragmaInfo> info;

public:
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override;
};

} // namespace vellum
