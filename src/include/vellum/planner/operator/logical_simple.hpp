#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

struct ParseInfo;

//! A statement whose whole work is one call made when the plan runs (ALTER, DROP, transaction
//! control, ATTACH, DETACH, LOAD, UPDATE EXTENSIONS): the operator type names the statement and
//! `info` holds its parse record, whose class follows from that type.
class LogicalSimple : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	LogicalSimple(LogicalOperatorType type, unique_ptr<ParseInfo> info);
	~LogicalSimple() override;

	unique_ptr<ParseInfo> info;

public:
	//! 1.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "info".
	void Serialize(Serializer &serializer) const override;

protected:
	//! One BOOLEAN column.
	void ResolveTypes() override;
};

} // namespace vellum
