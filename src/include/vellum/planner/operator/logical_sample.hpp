#pragma once

#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! A sample of the child's rows: a row count or a percentage.
class LogicalSample : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_SAMPLE;

	LogicalSample();
	LogicalSample(unique_ptr<SampleOptions> sample_options, unique_ptr<LogicalOperator> child);

	unique_ptr<SampleOptions> sample_options;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "sample_options".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
