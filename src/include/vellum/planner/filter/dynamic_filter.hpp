#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/table_filter.hpp"

#include <mutex>

namespace vellum {

//! The constant of a dynamic filter, set while the query runs: the top-N operator publishes its
//! boundary value here, scans read it. Shared by the producer and every copy of the filter.
//! Every access to `filter` and `initialized` holds `lock`, which is a leaf lock: nothing else
//! is locked or called out to while it is held, apart from the constant filter's own checks.
struct DynamicFilterData {
	//! `filter` must be a ConstantFilter; it starts not set.
	explicit DynamicFilterData(unique_ptr<TableFilter> filter = nullptr);

	std::mutex lock;
	unique_ptr<TableFilter> filter;
	bool initialized = false;

public:
	//! Publishes a new constant; a NULL value is ignored. InternalException "Failed to cast to
	//! type - table filter type mismatch" when `filter` is not a constant filter.
	void SetValue(Value value);
	//! Marks the data not set; the constant stays.
	void Reset();
};

//! The column compared with the constant of shared DynamicFilterData. Producers push it wrapped
//! in an OptionalFilter, so scans only use it to skip data. While the data is not set (or there
//! is none, as after reading a stored plan) it lets everything through.
class DynamicFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::DYNAMIC_FILTER;

	DynamicFilter();
	explicit DynamicFilter(shared_ptr<DynamicFilterData> filter_data);

	shared_ptr<DynamicFilterData> filter_data;

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! "Dynamic Filter (x)", or "Empty Dynamic Filter (x)" without data.
	std::string ToString(const std::string &column_name) const override;
	//! A new filter sharing the same data.
	unique_ptr<TableFilter> Copy() const override;
	//! The very same data object.
	bool Equals(const TableFilter &other) const override;
	//! The comparison with the current constant, or the constant true while not set.
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
