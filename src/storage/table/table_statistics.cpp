#include "vellum/storage/table/table_statistics.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"

namespace vellum {

namespace {

//! The rows a table's statistics sample keeps.
constexpr idx_t TABLE_SAMPLE_SIZE = 2048;

[[noreturn]] void ThrowNullShared() {
	throw InternalException("Attempted to dereference shared_ptr that is NULL!");
}

} // namespace

TableStatistics::TableStatistics() = default;

TableStatistics::~TableStatistics() = default;
TableStatistics::TableStatistics(TableStatistics &&other) noexcept = default;
TableStatistics &TableStatistics::operator=(TableStatistics &&other) noexcept = default;

void TableStatistics::InitializeEmpty(const vector<LogicalType> &types) {
	statistics_lock = make_shared_ptr<std::mutex>();
	table_sample = make_uniq<ReservoirSample>(TABLE_SAMPLE_SIZE);
	for (auto &type : types) {
		column_stats.push_back(ColumnStatistics::CreateEmptyStats(type));
	}
}

void TableStatistics::Initialize(const vector<LogicalType> &types, PersistentTableData &data) {
	statistics_lock = make_shared_ptr<std::mutex>();
	column_stats = std::move(data.statistics.column_stats);
	data.statistics.column_stats.clear();
	if (data.statistics.table_sample) {
		table_sample = std::move(data.statistics.table_sample);
	} else {
		table_sample = make_uniq<ReservoirSample>(TABLE_SAMPLE_SIZE);
	}
	if (column_stats.size() != types.size()) {
		throw IOException("Table statistics column count is not aligned with table column count. Corrupt file?");
	}
}

void TableStatistics::InitializeAddColumn(TableStatistics &parent, const LogicalType &new_column_type) {
	auto lock = parent.GetLock();
	statistics_lock = parent.statistics_lock;
	for (auto &stats : parent.column_stats) {
		column_stats.push_back(stats);
	}
	column_stats.push_back(ColumnStatistics::CreateEmptyStats(new_column_type));
	if (parent.table_sample) {
		table_sample = std::move(parent.table_sample);
	}
	if (table_sample) {
		// The sample has no values of the new column.
		table_sample->Destroy();
	}
}

void TableStatistics::InitializeRemoveColumn(TableStatistics &parent, idx_t removed_column) {
	auto lock = parent.GetLock();
	statistics_lock = parent.statistics_lock;
	for (idx_t i = 0; i < parent.column_stats.size(); i++) {
		if (i != removed_column) {
			column_stats.push_back(parent.column_stats[i]);
		}
	}
	if (parent.table_sample) {
		table_sample = std::move(parent.table_sample);
	}
	if (table_sample) {
		table_sample->Destroy();
	}
}

void TableStatistics::InitializeAlterType(TableStatistics &parent, idx_t changed_idx, const LogicalType &new_type) {
	auto lock = parent.GetLock();
	statistics_lock = parent.statistics_lock;
	for (idx_t i = 0; i < parent.column_stats.size(); i++) {
		if (i == changed_idx) {
			column_stats.push_back(ColumnStatistics::CreateEmptyStats(new_type));
		} else {
			column_stats.push_back(parent.column_stats[i]);
		}
	}
	if (parent.table_sample) {
		table_sample = std::move(parent.table_sample);
	}
	if (table_sample) {
		table_sample->Destroy();
	}
}

void TableStatistics::InitializeAddConstraint(TableStatistics &parent) {
	auto lock = parent.GetLock();
	statistics_lock = parent.statistics_lock;
	for (auto &stats : parent.column_stats) {
		column_stats.push_back(stats);
	}
}

unique_ptr<TableStatisticsLock> TableStatistics::GetLock() {
	if (!statistics_lock) {
		ThrowNullShared();
	}
	return make_uniq<TableStatisticsLock>(*statistics_lock);
}

void TableStatistics::MergeStats(TableStatisticsLock &lock, idx_t i, BaseStatistics &stats) {
	GetStats(lock, i).Statistics().Merge(stats);
}

void TableStatistics::MergeStats(idx_t i, BaseStatistics &stats) {
	auto lock = GetLock();
	MergeStats(*lock, i, stats);
}

void TableStatistics::MergeStats(TableStatistics &other) {
	auto lock = GetLock();
	if (other.table_sample) {
		if (table_sample) {
			auto &sample = table_sample->Cast<ReservoirSample>();
			sample.Merge(other.table_sample->Cast<ReservoirSample>().Copy());
		} else {
			table_sample = other.table_sample->Cast<ReservoirSample>().Copy();
		}
	}
	if (column_stats.size() != other.column_stats.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", other.column_stats.size(),
		                        column_stats.size());
	}
	for (idx_t i = 0; i < column_stats.size(); i++) {
		if (!column_stats[i] || !other.column_stats[i]) {
			ThrowNullShared();
		}
		column_stats[i]->Merge(*other.column_stats[i]);
	}
}

ColumnStatistics &TableStatistics::GetStats(TableStatisticsLock &, idx_t i) {
	if (i >= column_stats.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", i, column_stats.size());
	}
	if (!column_stats[i]) {
		ThrowNullShared();
	}
	return *column_stats[i];
}

unique_ptr<BaseStatistics> TableStatistics::CopyStats(idx_t i) {
	auto lock = GetLock();
	auto &column = GetStats(*lock, i);
	auto result = column.Statistics().ToUnique();
	if (column.HasDistinctStats()) {
		result->SetDistinctCount(column.DistinctStats().GetCount());
	}
	return result;
}

void TableStatistics::CopyStats(TableStatistics &other) {
	auto lock = GetLock();
	CopyStats(*lock, other);
}

void TableStatistics::CopyStats(TableStatisticsLock &, TableStatistics &other) {
	// The copy gets a lock of its own: it is independent of this table from here on.
	other.statistics_lock = make_shared_ptr<std::mutex>();
	for (auto &stats : column_stats) {
		if (!stats) {
			ThrowNullShared();
		}
		other.column_stats.push_back(stats->Copy());
	}
	if (table_sample) {
		other.table_sample = table_sample->Cast<ReservoirSample>().Copy();
	}
}

unique_ptr<BlockingSample> TableStatistics::GetTableSample(TableStatisticsLock &) {
	return std::move(table_sample);
}

void TableStatistics::SetTableSample(TableStatisticsLock &, unique_ptr<BlockingSample> sample) {
	table_sample = std::move(sample);
}

void TableStatistics::DestroyTableSample(TableStatisticsLock &) const {
	if (table_sample) {
		table_sample->Destroy();
	}
}

bool TableStatistics::Empty() {
	return column_stats.empty();
}

void TableStatistics::Serialize(Serializer &serializer) const {
	serializer.WriteListProperty(100, "column_stats", column_stats.size(), [&](Serializer::List &list, idx_t i) {
		list.WriteElement(column_stats[i]);
	});
	unique_ptr<BlockingSample> to_serialize;
	if (table_sample) {
		// The stored sample is a trimmed copy: writing must not change the table's own sample.
		to_serialize = table_sample->Cast<ReservoirSample>().Copy();
		to_serialize->Cast<ReservoirSample>().EvictOverBudgetSamples();
	}
	serializer.WritePropertyWithDefault(101, "table_sample", to_serialize);
}

void TableStatistics::Deserialize(Deserializer &deserializer, ColumnList &columns) {
	idx_t index = 0;
	deserializer.ReadListProperty(100, "column_stats", [&](Deserializer::ListReader &list, idx_t i) {
		if (index >= columns.PhysicalColumnCount()) {
			throw IOException("Table statistics column count is not aligned with table column count. Corrupt file?");
		}
		auto &type = columns.GetColumn(PhysicalIndex(index)).Type();
		deserializer.PushContext(type);
		column_stats.push_back(list.ReadElement<shared_ptr<ColumnStatistics>>());
		deserializer.PopContext<const LogicalType &>();
		index++;
	});
	table_sample = deserializer.ReadPropertyWithDefault<unique_ptr<BlockingSample>>(101, "table_sample");
	if (!table_sample) {
		// A stored table without a sample carries one that holds no valid rows.
		table_sample = make_uniq<ReservoirSample>(TABLE_SAMPLE_SIZE);
		table_sample->Destroy();
	}
}

} // namespace vellum
