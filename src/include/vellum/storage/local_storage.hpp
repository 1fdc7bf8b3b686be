#pragma once

#include "vellum/common/reference_map.hpp"

#include <mutex>

namespace vellum {

class DataTable;
class VellTransaction;

//! The rows a transaction has appended but not committed, per table. Only
//! the bookkeeping of which tables have local rows exists so far; the row
//! storage joins it with the row groups.
class LocalStorage {
public:
	//! The local storage of the transaction.
	static LocalStorage &Get(VellTransaction &transaction);

	//! Drops everything the transaction holds for the table (its table is
	//! being dropped or replaced in this transaction).
	void DropTable(DataTable &table);
	//! Whether the transaction holds rows for the table.
	bool Find(DataTable &table);
	//! Registers the table as having local rows.
	void AddTable(DataTable &table);

private:
	std::mutex lock;
	reference_set_t<DataTable> tables;
};

} // namespace vellum
