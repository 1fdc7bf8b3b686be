#pragma once

#include "vellum/common/types.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! What a piece of rendered result text is, so that a sink can show each kind in its own way.
enum class ResultRenderType : uint8_t {
	//! Borders, lines, padding, line ends and the marks of left-out rows and columns.
	LAYOUT = 0,
	COLUMN_NAME = 1,
	COLUMN_TYPE = 2,
	VALUE = 3,
	//! NULL texts and the subdued notes (readable summaries, shown-row counts).
	NULL_VALUE = 4,
	//! The row and column counts under a table.
	FOOTER = 5
};

//! The sink that receives a rendered result table piece by piece. The box renderer never
//! writes text itself: it hands each piece to one of the operations below, in output order,
//! and a deriving class decides how to show it (plain, coloured, or not at all).
//!
//! Before the text of a data cell is handed over, SetValueType announces the type of the
//! cell's column; RenderValue and RenderNull receive that type. Used by one thread at a time.
class BaseResultRenderer {
public:
	//! The announced value type starts as INVALID.
	BaseResultRenderer();
	virtual ~BaseResultRenderer();

	virtual void RenderLayout(const std::string &text) = 0;
	virtual void RenderColumnName(const std::string &text) = 0;
	virtual void RenderType(const std::string &text) = 0;
	virtual void RenderValue(const std::string &text, const LogicalType &type) = 0;
	virtual void RenderNull(const std::string &text, const LogicalType &type) = 0;
	virtual void RenderFooter(const std::string &text) = 0;

	//! Layout text, so that lines can be written as a chain of pieces.
	BaseResultRenderer &operator<<(char c);
	BaseResultRenderer &operator<<(const std::string &text);

	//! The type that the following value and NULL pieces carry.
	void SetValueType(const LogicalType &type);
	//! Hands the text to the operation of its tag. Throws InternalException for a tag outside
	//! the enumeration.
	void Render(ResultRenderType render_type, const std::string &text);

protected:
	LogicalType value_type;
};

//! Collects every piece, whatever its tag, into one string.
class StringResultRenderer : public BaseResultRenderer {
public:
	StringResultRenderer();
	~StringResultRenderer() override;

	void RenderLayout(const std::string &text) override;
	void RenderColumnName(const std::string &text) override;
	void RenderType(const std::string &text) override;
	void RenderValue(const std::string &text, const LogicalType &type) override;
	void RenderNull(const std::string &text, const LogicalType &type) override;
	void RenderFooter(const std::string &text) override;

	//! Everything rendered so far.
	std::string &str() { // NOLINT: the stream-like name its users expect
		return result;
	}

private:
	std::string result;
};

} // namespace vellum
