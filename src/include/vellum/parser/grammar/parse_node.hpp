#pragma once

#include "vellum/parser/grammar/node_tag.hpp"

#include <cstdint>

// The parse nodes: plain, zero-filled records that the grammar builds in the
// per-thread parse arena (parser_arena.hpp). They are read by the transformer
// and never changed, copied or freed one by one; the whole tree goes when the
// raw parser that made it ends its arena.
namespace vellum_grammar {

//! The head every node starts with.
struct PNNode {
	PNNodeTag type;
};

//! One cell of a list: a node, a text or null, and the next cell.
struct PNListCell {
	void *data;
	PNListCell *next;
};

//! A singly linked list with head and tail. The empty list is a null pointer;
//! a list in memory always holds at least one cell.
struct PNList {
	PNNodeTag type; // always T_List
	int length;
	PNListCell *head;
	PNListCell *tail;
};

//! A constant: an integer, a number's text, a string, a bit string's text or
//! NULL, told apart by the tag (T_Integer, T_Float, T_String, T_BitString,
//! T_Null). Appears alone in lists and inline in constant nodes.
struct PNValue {
	PNNodeTag type;
	union {
		int64_t integer;
		char *text;
	} value;
};

//! The tag of a node; T_Invalid for null.
inline PNNodeTag NodeTag(const void *node) {
	return node ? static_cast<const PNNode *>(node)->type : T_Invalid;
}

//! The node as its record type. Requires: the caller checked the tag.
template <class T>
inline T *NodeAs(void *node) {
	return static_cast<T *>(node);
}

// List operations. All allocate in the parse arena; none copies the data.

//! The list with a new cell for datum at its end; null becomes a new list.
PNList *lappend(PNList *list, void *datum);
//! The list with a new cell for datum at its front; null becomes a new list.
PNList *lcons(void *datum, PNList *list);
//! list1 followed by the cells of list2 (shared, not copied). Concatenating a
//! list with itself is an internal error.
PNList *list_concat(PNList *list1, PNList *list2);
//! The first n cells: null for n <= 0, the list itself for n >= its length.
PNList *list_truncate(PNList *list, int n);
//! The datum at 0-based index n. Requires: 0 <= n < length.
void *list_nth(const PNList *list, int n);
PNListCell *list_nth_cell(const PNList *list, int n);
//! The list without cell, whose predecessor is previous (null for the head).
PNList *list_delete_cell(PNList *list, PNListCell *cell, PNListCell *previous);
//! Gives the list back to the arena: nothing to do, the arena goes as a whole.
void list_free(PNList *list);
//! A new list with new cells holding the same data.
PNList *list_copy(const PNList *list);
//! A new list of the cells from index n on (negative n counts as 0); null when
//! nothing is left.
PNList *list_copy_tail(const PNList *list, int n);

inline int list_length(const PNList *list) {
	return list ? list->length : 0;
}
inline PNListCell *list_head(const PNList *list) {
	return list ? list->head : nullptr;
}
inline void *linitial(const PNList *list) {
	return list->head->data;
}
inline void *llast(const PNList *list) {
	return list->tail->data;
}
inline PNList *list_make1(void *a) {
	return lappend(nullptr, a);
}
inline PNList *list_make2(void *a, void *b) {
	return lappend(list_make1(a), b);
}
inline PNList *list_make3(void *a, void *b, void *c) {
	return lappend(list_make2(a, b), c);
}
inline PNList *list_make4(void *a, void *b, void *c, void *d) {
	return lappend(list_make3(a, b, c), d);
}

// Value makers.

//! A T_Integer value.
PNValue *makeInteger(int64_t value);
//! A T_Float value holding the number's text.
PNValue *makeFloat(char *text);
//! A T_String value holding the pointer (the text is not copied).
PNValue *makeString(char *text);
//! The text of a string value. Requires: a T_String (or T_Float/T_BitString) value.
inline const char *ValueText(const void *value) {
	return static_cast<const PNValue *>(value)->value.text;
}

} // namespace vellum_grammar
