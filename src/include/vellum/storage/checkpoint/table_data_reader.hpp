#pragma once

#include "vellum/storage/storage_info.hpp"

namespace vellum {

class MetadataReader;
struct BoundCreateTableInfo;

//! Reads the stored data of one table at open: its statistics and row group count, leaving the
//! reader at the first row group record for the row group collection to read on demand.
class TableDataReader {
public:
	TableDataReader(MetadataReader &reader, BoundCreateTableInfo &info, MetaBlockPointer table_pointer);

	void ReadTableData();

private:
	MetadataReader &reader;
	BoundCreateTableInfo &info;
};

} // namespace vellum
