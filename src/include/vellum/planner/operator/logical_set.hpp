#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/main/setting_info.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

//! SET of a setting to a constant, or (with one child computing it) of a user variable.
class LogicalSet : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_SET;

	LogicalSet(std::string name, Value value, SetScope scope);

	std::string name;
	Value value;
	SetScope scope;

public:
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override;
};

//! RESET of a setting or a user variable.
class LogicalReset : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_RESET;

	LogicalReset(std::string name, SetScope scope);

	std::string name;
	SetScope scope;

public:
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }
	bool RequireOptimizer() const override { return false; }

protected:
	void ResolveTypes() override;
};

} // namespace vellum
