#pragma once

#include <cstdlib>
#include <string>

// The calls into the page (page.js): its elements, its canvas, its box and its event queue.
// Elements are named by the small numbers the page gives them; 0 is none.
extern "C" {
int web_create_form();
int web_create_trackbar();
int web_create_edit();
void web_destroy(int id);
void web_set_parent(int id, int parent);
void web_set_bounds(int id, int left, int top, int width, int height);
void web_set_visible(int id, int visible);
void web_set_enabled(int id, int enabled);
void web_set_tab_stop(int id, int on);
// The form's first and last controls in its Tab order (0: none), from which Tab and Shift+Tab
// leave the page as they would any page.
void web_set_tab_ends(int form, int first, int last);
void web_focus(int id, int selectAll);
int web_focused(int id);
int web_contains_focus(int id);
void web_set_font(int id, const char* name, int pixels);
void web_set_label(int id, const char* text);
void web_set_description(int id, const char* text);
void web_set_value_text(int id, const char* text);
void web_set_caption(const char* text);
void web_set_background(int id, unsigned rgb);
void web_show_form(int id);
void web_put_pixels(int id, int left, int top, int width, int height, const void* rgba);
// The area of the form waits for a picture's rows: covered, and marked busy, until painted.
void web_show_waiting(int id, int left, int top, int width, int height);
void web_describe_graphic(int form, int key, int shown, const char* name, const char* description,
                          int left, int top, int width, int height);
void web_forget_graphic(int form, int key);

void web_set_range(int id, int min, int max, int position);
void web_set_value(int id, int position);
void web_draw_ticks(int id, int positions, int width, int height, const int* xs);

void web_set_text(int id, const char* text);
// Returned strings are the caller's, to free().
char* web_get_text(int id);
char* web_selection(int id);
void web_set_max_length(int id, int characters);

// Blocks until the next event and writes it to `out`. `idle`: nothing is left to do before it.
void web_wait_event(int* out, int idle);
int web_event_waiting();
// Gives the browser its thread until its next task.
void web_yield();
// Blocks until the user closes the box.
void web_show_box(const char* text, const char* caption, int errorIcon);

char* web_module_file_name();
char* web_lower_case(const char* text);
void web_set_icon(const void* bytes, int length);
int web_text_height(const char* name, int pixels);
unsigned web_system_color(const char* name);
}

namespace platform::web {

// One input as the page queues it: what happened, to which element, and its numbers.
struct PageEvent {
    enum Kind : int {
        Key = 1,          // a: the key (below), b: Shift held
        PointerDown = 2,  // a, b: where, in the element's own pixels; c: a touch's reach
        PointerMove = 3,
        PointerUp = 4,
        Wheel = 5,        // a: the turn in pixels, positive towards the user
        TextInput = 6,    // the box's text changed by the user
        ValueInput = 7,   // a: the slider's value, set by assistive technology
        StoredBytes = 8,  // the rows a form's paint waited for: a: 1 there, 0 cannot come
    };
    enum KeyCode : int {
        Left = 1, Right = 2, Up = 3, Down = 4, PageUp = 5, PageDown = 6, Home = 7, End = 8, Tab = 9,
    };
    int kind = 0;
    int element = 0;
    int a = 0;
    int b = 0;
    int c = 0;
};
// The page writes the five numbers in a row.
static_assert(sizeof(PageEvent) == 5 * sizeof(int));

// A string the page made, taken over from it.
inline std::string TakeString(char* text) {
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

}  // namespace platform::web
