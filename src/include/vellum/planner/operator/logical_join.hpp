#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The base of joins with a condition: child 0 is the left input, child 1 the right input.
//! The output is the left columns (through `left_projection_map`), then, by join type, nothing
//! (SEMI, ANTI), one BOOLEAN marker (MARK) or the right columns (through
//! `right_projection_map`), which alone make the output of RIGHT_SEMI and RIGHT_ANTI.
//!
//! So far what plans and their resolution need; the stored forms come with join serialization.
class LogicalJoin : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	LogicalJoin(JoinType join_type, LogicalOperatorType logical_type);

	JoinType join_type;
	//! Table index of the marker column of a MARK join; 0 otherwise.
	idx_t mark_index = 0;
	//! Passed-on left and right columns by position; empty: all.
	vector<idx_t> left_projection_map;
	vector<idx_t> right_projection_map;
	//! Statistics of the condition columns; not persisted.
	vector<unique_ptr<BaseStatistics>> join_stats;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	bool HasProjectionMap() const override { return !left_projection_map.empty() || !right_projection_map.empty(); }
	bool SupportSerialization() const override { return false; }
	//! NotImplementedException: joins are not stored yet.
	void Serialize(Serializer &serializer) const override;

protected:
	void ResolveTypes() override;
};

} // namespace vellum
