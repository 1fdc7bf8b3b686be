#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/statistics/column_statistics.hpp"

#include <mutex>

namespace vellum {

class BlockingSample;
class ColumnList;
class Deserializer;
class PersistentTableData;
class Serializer;

//! Holds a table's statistics lock for its lifetime: proof for the operations that take one.
class TableStatisticsLock {
public:
	explicit TableStatisticsLock(std::mutex &lock) : guard(lock) {
	}

private:
	std::lock_guard<std::mutex> guard;
};

//! The statistics of every column of one table and a reservoir sample of its rows, behind one
//! lock (shared with the tables an ALTER derives from this one). Appends and updates merge into
//! them, checkpoints write them, the optimizer reads copies.
class TableStatistics {
public:
	TableStatistics();
	~TableStatistics();
	TableStatistics(TableStatistics &&other) noexcept;
	TableStatistics &operator=(TableStatistics &&other) noexcept;

	//! For a new table: empty statistics per column and an empty 2048-row sample.
	void InitializeEmpty(const vector<LogicalType> &types);
	//! For a stored table: takes the statistics and sample out of the table data.
	//! IOException when the column counts differ.
	void Initialize(const vector<LogicalType> &types, PersistentTableData &data);
	//! The statistics of an altered table, sharing the parent's lock.
	void InitializeAddColumn(TableStatistics &parent, const LogicalType &new_column_type);
	void InitializeRemoveColumn(TableStatistics &parent, idx_t removed_column);
	void InitializeAlterType(TableStatistics &parent, idx_t changed_idx, const LogicalType &new_type);
	void InitializeAddConstraint(TableStatistics &parent);

	unique_ptr<TableStatisticsLock> GetLock();

	void MergeStats(TableStatisticsLock &lock, idx_t i, BaseStatistics &stats);
	void MergeStats(idx_t i, BaseStatistics &stats);
	//! Merges the other table's sample and every column's statistics into these.
	void MergeStats(TableStatistics &other);
	ColumnStatistics &GetStats(TableStatisticsLock &lock, idx_t i);
	//! A copy of one column's statistics with the distinct count filled in.
	unique_ptr<BaseStatistics> CopyStats(idx_t i);
	void CopyStats(TableStatistics &other);
	void CopyStats(TableStatisticsLock &lock, TableStatistics &other);

	//! Moves the sample out; the table has none afterwards.
	unique_ptr<BlockingSample> GetTableSample(TableStatisticsLock &lock);
	void SetTableSample(TableStatisticsLock &lock, unique_ptr<BlockingSample> sample);
	//! Marks the sample destroyed, if there is one.
	void DestroyTableSample(TableStatisticsLock &lock) const;

	bool Empty();
	idx_t ColumnCount() const {
		return column_stats.size();
	}

	void Serialize(Serializer &serializer) const;
	void Deserialize(Deserializer &deserializer, ColumnList &columns);

private:
	shared_ptr<std::mutex> statistics_lock;
	vector<shared_ptr<ColumnStatistics>> column_stats;
	unique_ptr<BlockingSample> table_sample;
};

} // namespace vellum
