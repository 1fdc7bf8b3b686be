#pragma once

namespace vellum {

class BlockManager;

//! Gives a table the block managers for its row data and its indexes.
class TableIOManager {
public:
	virtual ~TableIOManager() = default;
};

} // namespace vellum
