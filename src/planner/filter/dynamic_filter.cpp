#include "vellum/planner/filter/dynamic_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/filter/constant_filter.hpp"

namespace vellum {

DynamicFilterData::DynamicFilterData(unique_ptr<TableFilter> filter_p) : filter(std::move(filter_p)) {}

void DynamicFilterData::SetValue(Value value) {
	if (value.IsNull()) {
		return;
	}
	std::lock_guard<std::mutex> guard(lock);
	auto &constant_filter = filter->Cast<ConstantFilter>();
	constant_filter.constant = std::move(value);
	initialized = true;
}

void DynamicFilterData::Reset() {
	std::lock_guard<std::mutex> guard(lock);
	initialized = false;
}

DynamicFilter::DynamicFilter() : TableFilter(TableFilterType::DYNAMIC_FILTER) {}

DynamicFilter::DynamicFilter(shared_ptr<DynamicFilterData> filter_data_p)
    : TableFilter(TableFilterType::DYNAMIC_FILTER), filter_data(std::move(filter_data_p)) {}

FilterPropagateResult DynamicFilter::CheckStatistics(BaseStatistics &stats) const {
	if (!filter_data) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	// the lock is held for the whole check, so the constant is never seen half replaced
	std::lock_guard<std::mutex> guard(filter_data->lock);
	if (!filter_data->initialized) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	return filter_data->filter->CheckStatistics(stats);
}

std::string DynamicFilter::ToString(const std::string &column_name) const {
	if (filter_data) {
		return "Dynamic Filter (" + column_name + ")";
	}
	return "Empty Dynamic Filter (" + column_name + ")";
}

unique_ptr<TableFilter> DynamicFilter::Copy() const {
	return make_uniq<DynamicFilter>(filter_data);
}

bool DynamicFilter::Equals(const TableFilter &other_p) const {
	if (!TableFilter::Equals(other_p)) {
		return false;
	}
	return filter_data.get() == other_p.Cast<DynamicFilter>().filter_data.get();
}

unique_ptr<Expression> DynamicFilter::ToExpression(const Expression &column) const {
	if (filter_data) {
		std::lock_guard<std::mutex> guard(filter_data->lock);
		if (filter_data->initialized) {
			return filter_data->filter->ToExpression(column);
		}
	}
	return make_uniq<BoundConstantExpression>(Value::BOOLEAN(true));
}

unique_ptr<TableFilter> DynamicFilter::Deserialize(Deserializer &deserializer) {
	// the shared data belongs to a running query and is never stored
	return make_uniq<DynamicFilter>();
}

} // namespace vellum
