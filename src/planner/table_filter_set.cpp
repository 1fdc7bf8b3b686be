#include "vellum/planner/table_filter_set.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"

namespace vellum {

void TableFilterSet::PushFilter(const ColumnIndex &column_index, unique_ptr<TableFilter> filter) {
	// a filter on a field of a STRUCT column arrives wrapped in a struct filter, keyed by the
	// column: the child indexes are not consulted
	auto key = column_index.GetPrimaryIndex();
	auto entry = filters.find(key);
	if (entry == filters.end()) {
		filters[key] = std::move(filter);
		return;
	}
	if (entry->second->filter_type == TableFilterType::CONJUNCTION_AND) {
		entry->second->Cast<ConjunctionAndFilter>().child_filters.push_back(std::move(filter));
		return;
	}
	auto conjunction = make_uniq<ConjunctionAndFilter>();
	conjunction->child_filters.push_back(std::move(entry->second));
	conjunction->child_filters.push_back(std::move(filter));
	entry->second = std::move(conjunction);
}

void TableFilterSet::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "filters", filters);
}

TableFilterSet TableFilterSet::Deserialize(Deserializer &deserializer) {
	TableFilterSet result;
	deserializer.ReadPropertyWithDefault(100, "filters", result.filters);
	return result;
}

void DynamicTableFilterSet::PushFilter(const PhysicalOperator &op, idx_t column_index, unique_ptr<TableFilter> filter) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = filters.find(op);
	if (entry == filters.end()) {
		entry = filters.emplace(op, make_uniq<TableFilterSet>()).first;
	}
	entry->second->PushFilter(ColumnIndex(column_index), std::move(filter));
}

void DynamicTableFilterSet::ClearFilters(const PhysicalOperator &op) {
	std::lock_guard<std::mutex> guard(lock);
	filters.erase(op);
}

bool DynamicTableFilterSet::HasFilters() const {
	std::lock_guard<std::mutex> guard(lock);
	return !filters.empty();
}

unique_ptr<TableFilterSet>
DynamicTableFilterSet::GetFinalTableFilters(const PhysicalTableScan &scan,
                                            optional_ptr<TableFilterSet> existing_filters) const {
	// the scan works on copies afterwards, so pushes and clears that follow do not reach it
	std::lock_guard<std::mutex> guard(lock);
	auto result = make_uniq<TableFilterSet>();
	if (existing_filters) {
		for (auto &entry : existing_filters->filters) {
			result->PushFilter(ColumnIndex(entry.first), entry.second->Copy());
		}
	}
	for (auto &group : filters) {
		for (auto &entry : group.second->filters) {
			result->PushFilter(ColumnIndex(entry.first), entry.second->Copy());
		}
	}
	if (result->filters.empty()) {
		return nullptr;
	}
	return result;
}

} // namespace vellum
