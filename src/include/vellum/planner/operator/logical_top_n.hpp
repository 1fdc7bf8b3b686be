#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

struct DynamicFilterData;

//! ORDER BY with LIMIT and OFFSET in one operator: keeps the first `limit` rows after skipping
//! `offset`.
class LogicalTopN : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_TOP_N;

	LogicalTopN(vector<BoundOrderByNode> orders, idx_t limit, idx_t offset);
	~LogicalTopN() override;

	vector<BoundOrderByNode> orders;
	idx_t limit;
	idx_t offset;
	//! The boundary value the running operator publishes to the scans below; attached by the
	//! optimizer, empty until then. Run-time state, not stored.
	shared_ptr<DynamicFilterData> dynamic_filter;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	//! The smaller of the base estimate and `limit`.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "orders", 201 "limit", 202 "offset".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
