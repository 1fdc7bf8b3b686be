#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/column_positions.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/column_definition.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The ordered columns of a table with a case-insensitive name index and two
//! numberings: the logical index among all columns and the physical index
//! among the stored (non-generated) columns. Not locked: a list shared by a
//! catalog entry is only read, and changes are made on a Copy.
class ColumnList {
public:
	class ColumnListIterator;

public:
	ColumnList() = default;
	//! With `allow_duplicate_names` a name that is taken is made unique instead of refused.
	explicit ColumnList(bool allow_duplicate_names);
	explicit ColumnList(vector<ColumnDefinition> columns);

	ColumnList(ColumnList &&other) noexcept = default;
	ColumnList &operator=(ColumnList &&other) noexcept = default;

	//! Appends the column; CatalogException "Column with name %s already
	//! exists!" when its name is taken (ASCII case ignored), unless the list
	//! allows duplicates: then the column is renamed to its name, "_" and the
	//! smallest counter from 1 that is free.
	void AddColumn(ColumnDefinition column);
	void SetAllowDuplicates(bool allow_duplicates) { allow_duplicate_names = allow_duplicates; }

	//! InternalException for an index out of range or an unknown name.
	const ColumnDefinition &GetColumn(LogicalIndex index) const;
	ColumnDefinition &GetColumnMutable(LogicalIndex index);
	const ColumnDefinition &GetColumn(PhysicalIndex index) const;
	ColumnDefinition &GetColumnMutable(PhysicalIndex index);
	const ColumnDefinition &GetColumn(const std::string &name) const;
	ColumnDefinition &GetColumnMutable(const std::string &name);

	bool ColumnExists(const std::string &name) const;
	//! The logical index of the column, or the invalid index; on success the
	//! argument becomes the column's stored spelling.
	LogicalIndex GetColumnIndex(std::string &column_name) const;
	//! InternalException for a generated column.
	PhysicalIndex LogicalToPhysical(LogicalIndex index) const;
	LogicalIndex PhysicalToLogical(PhysicalIndex index) const;

	vector<std::string> GetColumnNames() const;
	vector<LogicalType> GetColumnTypes() const;

	bool empty() const { return columns.empty(); } // NOLINT: container style
	idx_t LogicalColumnCount() const { return columns.size(); }
	idx_t PhysicalColumnCount() const { return physical_columns.size(); }

	ColumnList Copy() const;

	//! Writes the columns in logical order.
	void Serialize(Serializer &serializer) const;
	//! Throws CatalogException "Column with name %s already exists!" for a
	//! repeated name.
	static ColumnList Deserialize(Deserializer &deserializer);

private:
	vector<ColumnDefinition> columns;
	//! Column name to logical index.
	case_insensitive_map_t<column_t> name_map;
	//! For each physical index, the logical index of its column.
	vector<idx_t> physical_columns;
	bool allow_duplicate_names = false;

public:
	//! Iterates the columns in logical order (all of them) or in physical
	//! order (the stored ones).
	class ColumnListIterator {
	public:
		ColumnListIterator(const ColumnList &list, bool physical) : list(list), physical(physical) {}

		class ColumnLogicalIteratorInternal {
		public:
			ColumnLogicalIteratorInternal(const ColumnList &list, bool physical, idx_t position, idx_t end)
			    : list(list), physical(physical), position(position), end(end) {}

			bool operator!=(const ColumnLogicalIteratorInternal &other) const { return position != other.position; }
			ColumnLogicalIteratorInternal &operator++() {
				position++;
				return *this;
			}
			const ColumnDefinition &operator*() const {
				if (physical) {
					return list.GetColumn(PhysicalIndex(position));
				}
				return list.GetColumn(LogicalIndex(position));
			}

		private:
			const ColumnList &list;
			bool physical;
			idx_t position;
			idx_t end;
		};

		idx_t Size() const { return physical ? list.PhysicalColumnCount() : list.LogicalColumnCount(); }
		ColumnLogicalIteratorInternal begin() const { return ColumnLogicalIteratorInternal(list, physical, 0, Size()); }
		ColumnLogicalIteratorInternal end() const {
			return ColumnLogicalIteratorInternal(list, physical, Size(), Size());
		}

	private:
		const ColumnList &list;
		bool physical;
	};

	ColumnListIterator Logical() const { return ColumnListIterator(*this, false); }
	ColumnListIterator Physical() const { return ColumnListIterator(*this, true); }
};

} // namespace vellum
