// The page's side of the browser back end: the elements that stand for native windows, the events
// a user's input makes on them, the canvas a form paints on and the modal box. Nothing here
// decides anything: every input goes into one queue, in order, and the program's loop takes it
// from there (WebBackend.cpp); the program's requests come back as the calls below.
//
// Events, as the loop reads them: five integers [kind, element, a, b, c]. The kinds and key codes
// are PageEvent's in WebPage.h.
mergeInto(LibraryManager.library, {
    // Newer Emscripten links its string functions and memory views only for a library that names
    // them; older ones always have them and know no such names.
    $Page__deps: ['malloc', '$Asyncify'].concat(['$lengthBytesUTF8', '$stringToUTF8',
                                                 '$UTF8ToString', '$HEAP32', '$HEAPU8'].filter(
        function(name) { return name in LibraryManager.library; })),
    $Page__postset: 'Page.Start();',
    $Page: {
        elements: [null],
        queue: [],
        wake: null,
        box: null,
        // The page's load waits for the program's first focus (start.js), so that Orca starts on
        // the focused control, in focus mode, instead of reading the page from its top. The
        // first focus is given a frame after the program asks for it, once its window shows,
        // and the load may end a frame after that; meanwhile the program counts the focus as
        // given, and the page does not yet say it is idle.
        loaded: false,
        focusing: false,
        focusLater: null,
        idleLater: false,
        KEYS: {
            ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, PageUp: 5, PageDown: 6,
            Home: 7, End: 8, Tab: 9,
        },
        Start: function() {
            document.documentElement.dataset.busy = '1';
            // A page that holds nothing back for the focus (a test's) may end its load first.
            if (document.readyState === 'complete')
                Page.loaded = true;
            else
                addEventListener('load', function() {
                    var channel = new MessageChannel();
                    channel.port1.onmessage = Page.Loaded;
                    channel.port2.postMessage(0);
                });
            addEventListener('resize', Page.Fit);
            // The ticks take their colour from the style sheet, which forced colours change.
            ['(forced-colors: active)', '(prefers-color-scheme: dark)'].forEach(function(query) {
                matchMedia(query).addEventListener('change', function() {
                    document.querySelectorAll('.ticks').forEach(function(ticks) {
                        if (ticks.draw)
                            ticks.draw();
                    });
                });
            });
        },
        // On a touch screen narrower than the window, the window is shown smaller, whole and
        // unsmoothed, so that the disk needs no sideways scrolling; elsewhere (a desktop browser
        // zoomed in, a small window) it keeps its size and the page scrolls.
        Fit: function() {
            var form = document.querySelector('.form');
            if (!form)
                return;
            var width = parseFloat(form.style.width) || 0;
            var fitted = matchMedia('(pointer: coarse)').matches && width > innerWidth;
            form.style.zoom = fitted ? String(innerWidth / width) : '';
        },
        // The progress of the page's start gives way to the window or its box.
        Started: function() {
            var loading = document.getElementById('loading');
            if (loading)
                loading.hidden = true;
        },
        FirstFocus: function() {
            if (Page.focusing)
                return;
            Page.focusing = true;
            requestAnimationFrame(Page.Loaded);
        },
        Loaded: function() {
            Page.loaded = true;
            var later = Page.focusLater;
            Page.focusLater = null;
            // Unless the user has put the focus somewhere meanwhile.
            var free = !document.activeElement || document.activeElement === document.body;
            if (later && later.element.isConnected && !Page.box && free)
                Page.Focus(later.element, later.selectAll);
            Page.ReleaseLoad();
            if (Page.idleLater) {
                Page.idleLater = false;
                Page.Idle();
            }
        },
        // A frame after the first focus, the page's load may end.
        ReleaseLoad: function() {
            requestAnimationFrame(function() {
                setTimeout(function() {
                    if (Module.releaseLoad)
                        Module.releaseLoad();
                }, 0);
            });
        },
        Focus: function(element, selectAll) {
            element.focus({preventScroll: true});
            if (selectAll)
                element.select();
            Page.Reveal(element);
        },
        // Scrolls the page as little as shows the focused control whole, its ticks too; of a
        // slider wider than the page, the part around its thumb. The browser's own scrolling at
        // a focus would centre the control, and takes no thumb into account.
        Reveal: function(element) {
            var holder = element.parentNode && element.parentNode.className === 'control' ?
                element.parentNode : element;
            var box = holder.getBoundingClientRect();
            var left = box.left, right = box.right;
            var width = document.documentElement.clientWidth;
            var height = document.documentElement.clientHeight;
            if (element.type === 'range') {
                var input = element.getBoundingClientRect();
                var zoom = element.currentCSSZoom || 1;
                var span = Number(element.max) - Number(element.min) || 1;
                var centre = input.left + zoom * 5.5 +
                    (Number(element.value) - Number(element.min)) / span * (input.width - zoom * 11);
                if (right - left > width) {
                    left = Math.max(left, centre - width / 2);
                    right = Math.min(right, centre + width / 2);
                }
            }
            function by(low, high, size) {
                if (low < 0 || high - low > size)
                    return low;
                return high > size ? high - size : 0;
            }
            var dx = by(left, right, width), dy = by(box.top, box.bottom, height);
            if (dx || dy)
                scrollBy(dx, dy);
        },
        // Whether Tab (Shift+Tab: `backwards`) in this control leaves its window's Tab order at
        // its end: the browser then moves the focus on, out of the page, as on any page.
        LeavesWindow: function(element, backwards) {
            var form = element.closest('.form');
            var ends = form && form.tabEnds;
            return !!ends && element === ends[backwards ? 0 : 1];
        },
        // What the loop shows on the root element for whoever watches it: every input taken and
        // every marked paint done.
        Idle: function() {
            var root = document.documentElement;
            root.dataset.busy = '0';
            if (!root.dataset.ready) {
                root.dataset.ready = '1';
                root.dataset.readyAt = performance.now().toFixed(1);
            }
        },
        // Input while the box is up goes nowhere, as to a disabled window.
        Push: function(kind, id, a, b, c) {
            if (Page.box)
                return;
            Page.Notify(kind, id, a, b, c);
        },
        // An event of the page's own for the loop, which waits for the box like the rest.
        Notify: function(kind, id, a, b, c) {
            Page.queue.push([kind, id, a | 0, b | 0, c | 0]);
            Page.idleLater = false;
            document.documentElement.dataset.busy = '1';
            if (Page.wake) {
                var wake = Page.wake;
                Page.wake = null;
                wake();
            }
        },
        Element: function(id) {
            return Page.elements[id];
        },
        Add: function(element) {
            Page.elements.push(element);
            return Page.elements.length - 1;
        },
        Local: function(element, event) {
            // In the element's own pixels, also where the window is shown smaller.
            var box = element.getBoundingClientRect();
            var zoom = element.currentCSSZoom || 1;
            return [Math.floor((event.clientX - box.left) / zoom),
                    Math.floor((event.clientY - box.top) / zoom)];
        },
        // How far from the thumb's centre a press still takes it, in the element's pixels: a
        // touch is a finger's width, at least 24 CSS pixels across wherever the window is shown
        // smaller; a mouse press is exact (0).
        Reach: function(element, event) {
            return event.pointerType === 'touch' ? Math.ceil(12 / (element.currentCSSZoom || 1)) : 0;
        },
        // The part of a form whose paint waits for a picture's rows: covered in the window's
        // place, with how far the rows are, and the form marked busy; where they cannot come,
        // the sentence that says why. Made when first needed; `waiting.for` names the wait the
        // panel shows, none once the part is painted.
        Waiting: function(id) {
            var form = Page.elements[id];
            if (!form.waiting) {
                var panel = document.createElement('div');
                panel.className = 'waiting';
                panel.hidden = true;
                var words = document.createElement('p');
                words.className = 'waiting-words';
                var bar = document.createElement('progress');
                bar.setAttribute('aria-label', 'Picture loaded');
                var bytes = document.createElement('span');
                bytes.className = 'waiting-bytes';
                bytes.setAttribute('aria-hidden', 'true');
                panel.append(words, bar, bytes);
                panel.words = words;
                panel.bar = bar;
                panel.bytes = bytes;
                form.insertBefore(panel, form.firstChild.nextSibling);
                form.waiting = panel;
            }
            return form.waiting;
        },
        WaitingFor: function(id) {
            var form = Page.elements[id];
            return form && form.waiting ? form.waiting.for : null;
        },
        WaitingProgress: function(id, received, needed) {
            var panel = Page.Waiting(id);
            panel.bar.max = needed;
            panel.bar.value = Math.min(received, needed);
            panel.bytes.textContent = (Math.min(received, needed) / 1e6).toFixed(1) + ' of ' +
                (needed / 1e6).toFixed(1) + ' MB';
        },
        WaitingFailed: function(id, sentence) {
            var panel = Page.Waiting(id);
            panel.for = null;
            panel.classList.add('failed');
            panel.bar.hidden = true;
            panel.bytes.hidden = true;
            // What failed is said at once; that a picture is on its way is not (the window is
            // marked busy), since a reader would say it at many a move of a fast connection.
            panel.words.setAttribute('role', 'alert');
            panel.words.textContent = sentence;
            Page.elements[id].removeAttribute('aria-busy');
        },
        // A paint of the form's canvas that covers the waiting part shows what it waited for.
        Painted: function(id, left, top, width, height) {
            var panel = Page.elements[id].waiting;
            if (!panel || panel.hidden)
                return;
            var r = panel.area;
            if (left <= r[0] && top <= r[1] && left + width >= r[0] + r[2] &&
                top + height >= r[1] + r[3]) {
                panel.hidden = true;
                panel.for = null;
                Page.elements[id].removeAttribute('aria-busy');
            }
        },
        String: function(text) {
            var bytes = lengthBytesUTF8(text) + 1;
            var memory = _malloc(bytes);
            stringToUTF8(text, memory, bytes);
            return memory;
        },
    },

    // A form: a block at the page's top-left corner holding the canvas it paints on. The page's
    // own background takes the form's colour, so that a larger page shows it beyond the form.
    web_create_form__deps: ['$Page'],
    web_create_form: function() {
        var form = document.createElement('div');
        form.className = 'form';
        form.hidden = true;
        // The window is an application to a screen reader: Orca 43 takes the first focus in a
        // new page without a word unless it lies in one, and the window would open with its
        // control unnamed; inside one its keys go to the controls, not to its own reading.
        form.setAttribute('role', 'application');
        form.setAttribute('aria-label', 'Cipher Disk');
        var canvas = document.createElement('canvas');
        canvas.className = 'client';
        form.appendChild(canvas);
        var id = Page.Add(form);
        form.addEventListener('wheel', function(event) {
            event.preventDefault();
            var control = event.target.closest('.control');
            var slider = control && control.querySelector('.trackbar');
            var pixels = event.deltaY * (event.deltaMode === 1 ? 100 / 3 : event.deltaMode === 2 ? 300 : 1);
            Page.Push(5, slider ? Page.elements.indexOf(slider) : id, Math.round(pixels), 0, 0);
        }, {passive: false});
        // A click on the form's own area keeps the focus where it is.
        form.addEventListener('mousedown', function(event) {
            if (event.target === canvas)
                event.preventDefault();
        });
        (document.querySelector('main') || document.body).appendChild(form);
        return id;
    },

    // A slider: the browser's range input, whose keys and mouse the program takes over (the track
    // bar's rules are WebTrackBar's), with its ticks drawn below it.
    web_create_trackbar__deps: ['$Page'],
    web_create_trackbar: function() {
        var slider = document.createElement('input');
        slider.type = 'range';
        slider.className = 'trackbar';
        var ticks = document.createElement('canvas');
        ticks.className = 'ticks';
        ticks.setAttribute('aria-hidden', 'true');
        var holder = document.createElement('div');
        holder.className = 'control';
        holder.appendChild(slider);
        holder.appendChild(ticks);
        slider.ticks = ticks;
        var id = Page.Add(slider);
        slider.addEventListener('keydown', function(event) {
            var key = Page.KEYS[event.key];
            if (!key || event.altKey || event.ctrlKey || event.metaKey)
                return;
            if (key === Page.KEYS.Tab && Page.LeavesWindow(slider, event.shiftKey))
                return;
            event.preventDefault();
            slider.keyed = true;
            Page.Push(1, id, key, event.shiftKey ? 1 : 0, 0);
        });
        // The whole control is the track bar's window: a press beside the input still pages it.
        holder.addEventListener('mousedown', function(event) { event.preventDefault(); });
        holder.addEventListener('pointerdown', function(event) {
            if (event.button !== 0)
                return;
            event.preventDefault();
            slider.keyed = false;
            holder.setPointerCapture(event.pointerId);
            var at = Page.Local(holder, event);
            Page.Push(2, id, at[0], at[1], Page.Reach(holder, event));
        });
        holder.addEventListener('pointermove', function(event) {
            if (!holder.hasPointerCapture(event.pointerId))
                return;
            var at = Page.Local(holder, event);
            Page.Push(3, id, at[0], at[1], 0);
        });
        holder.addEventListener('pointerup', function(event) {
            if (!holder.hasPointerCapture(event.pointerId))
                return;
            holder.releasePointerCapture(event.pointerId);
            var at = Page.Local(holder, event);
            Page.Push(4, id, at[0], at[1], 0);
        });
        // The browser's own changes of the value (assistive technology sets it this way).
        slider.addEventListener('input', function() {
            Page.Push(7, id, Number(slider.value), 0, 0);
        });
        return id;
    },

    // A single-line text box.
    web_create_edit__deps: ['$Page'],
    web_create_edit: function() {
        var edit = document.createElement('input');
        edit.type = 'text';
        edit.className = 'edit';
        edit.spellcheck = false;
        edit.autocomplete = 'off';
        var holder = document.createElement('div');
        holder.className = 'control';
        holder.appendChild(edit);
        var id = Page.Add(edit);
        edit.addEventListener('keydown', function(event) {
            if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey &&
                !Page.LeavesWindow(edit, event.shiftKey)) {
                event.preventDefault();
                Page.Push(1, id, Page.KEYS.Tab, event.shiftKey ? 1 : 0, 0);
            }
        });
        edit.addEventListener('input', function() { Page.Push(6, id, 0, 0, 0); });
        // A touch beside the box, on the larger area that touch screens give it, goes into it.
        holder.addEventListener('pointerdown', function(event) {
            if (event.target === holder) {
                event.preventDefault();
                edit.focus();
            }
        });
        // Text the box shows while it has no focus is never shown selected.
        edit.addEventListener('blur', function() {
            edit.setSelectionRange(edit.value.length, edit.value.length);
        });
        return id;
    },

    web_destroy__deps: ['$Page'],
    web_destroy: function(id) {
        var element = Page.elements[id];
        if (!element)
            return;
        var outer = element.parentNode && element.parentNode.className === 'control' ?
            element.parentNode : element;
        if (outer.parentNode)
            outer.parentNode.removeChild(outer);
        Page.elements[id] = null;
    },

    // The outermost element of a control: the holder of a slider or a box, the form itself.
    web_set_parent__deps: ['$Page'],
    web_set_parent: function(id, parent) {
        var element = Page.elements[id];
        var outer = element.parentNode && element.parentNode.className === 'control' ?
            element.parentNode : element;
        if (parent) {
            Page.elements[parent].appendChild(outer);
        } else if (outer.parentNode) {
            outer.parentNode.removeChild(outer);
        }
    },

    web_set_bounds__deps: ['$Page'],
    web_set_bounds: function(id, left, top, width, height) {
        var element = Page.elements[id];
        var outer = element.parentNode && element.parentNode.className === 'control' ?
            element.parentNode : element;
        outer.style.left = left + 'px';
        outer.style.top = top + 'px';
        outer.style.width = width + 'px';
        outer.style.height = height + 'px';
        if (element.className === 'form') {
            var canvas = element.firstChild;
            canvas.width = width;
            canvas.height = height;
            canvas.style.width = width + 'px';
            canvas.style.height = height + 'px';
            Page.Fit();
        }
    },

    web_set_visible__deps: ['$Page'],
    web_set_visible: function(id, visible) {
        var element = Page.elements[id];
        var outer = element.parentNode && element.parentNode.className === 'control' ?
            element.parentNode : element;
        outer.hidden = !visible;
    },

    web_set_enabled__deps: ['$Page'],
    web_set_enabled: function(id, enabled) {
        Page.elements[id].disabled = !enabled;
    },

    web_set_tab_ends__deps: ['$Page'],
    web_set_tab_ends: function(form, first, last) {
        Page.elements[form].tabEnds = [Page.elements[first], Page.elements[last]];
    },

    web_set_tab_stop__deps: ['$Page'],
    web_set_tab_stop: function(id, on) {
        Page.elements[id].tabIndex = on ? 0 : -1;
    },

    web_focus__deps: ['$Page'],
    web_focus: function(id, selectAll) {
        var element = Page.elements[id];
        if (Page.loaded) {
            Page.Focus(element, selectAll);
        } else {
            Page.focusLater = {element: element, selectAll: selectAll};
            Page.FirstFocus();
        }
    },

    web_focused__deps: ['$Page'],
    web_focused: function(id) {
        var element = Page.elements[id];
        var later = Page.focusLater && Page.focusLater.element;
        return (later || document.activeElement) === element ? 1 : 0;
    },

    web_contains_focus__deps: ['$Page'],
    web_contains_focus: function(id) {
        var form = Page.elements[id];
        var focus = Page.focusLater ? Page.focusLater.element : document.activeElement;
        return focus && focus !== form && form.contains(focus) ? 1 : 0;
    },

    web_set_font__deps: ['$Page'],
    web_set_font: function(id, name, pixels) {
        var element = Page.elements[id];
        element.style.fontFamily = '"' + UTF8ToString(name) + '", "DejaVu Sans"';
        element.style.fontSize = pixels + 'px';
    },

    web_set_label__deps: ['$Page'],
    web_set_label: function(id, text) {
        Page.elements[id].setAttribute('aria-label', UTF8ToString(text));
    },

    web_set_description__deps: ['$Page'],
    web_set_description: function(id, text) {
        Page.elements[id].setAttribute('aria-description', UTF8ToString(text));
    },

    // A slider's value in words, which readers speak on every change in place of the number.
    web_set_value_text__deps: ['$Page'],
    web_set_value_text: function(id, text) {
        var element = Page.elements[id];
        var words = UTF8ToString(text);
        if (words)
            element.setAttribute('aria-valuetext', words);
        else
            element.removeAttribute('aria-valuetext');
    },

    web_set_caption: function(text) {
        // The title element's own text: the document's title property would lose the caption's
        // leading blank.
        var title = document.querySelector('title') || document.head.appendChild(document.createElement('title'));
        title.textContent = UTF8ToString(text);
    },

    web_set_background: function(id, rgb) {
        document.body.style.backgroundColor = 'rgb(' + ((rgb >> 16) & 255) + ',' +
            ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    },

    web_set_range__deps: ['$Page'],
    web_set_range: function(id, min, max, position) {
        var slider = Page.elements[id];
        slider.min = min;
        slider.max = max;
        slider.value = position;
    },

    web_set_value__deps: ['$Page'],
    web_set_value: function(id, position) {
        var slider = Page.elements[id];
        slider.value = position;
        // A key's move keeps the thumb in view, as a drag does by itself.
        if (slider.keyed && document.activeElement === slider)
            Page.Reveal(slider);
    },

    // The ticks, one a position, at the x of each position's thumb centre.
    web_draw_ticks__deps: ['$Page'],
    web_draw_ticks: function(id, positions, width, height, xs) {
        var ticks = Page.elements[id].ticks;
        var at = Array.from(HEAP32.subarray(xs >> 2, (xs >> 2) + positions));
        ticks.draw = function() {
            ticks.width = width;
            ticks.height = height;
            var context = ticks.getContext('2d');
            context.clearRect(0, 0, width, height);
            context.fillStyle = getComputedStyle(ticks).color;
            at.forEach(function(x, i) {
                var long = i === 0 || i === positions - 1;
                context.fillRect(x, 0, 1, long ? height : height - 2);
            });
        };
        ticks.draw();
    },

    web_set_text__deps: ['$Page'],
    web_set_text: function(id, text) {
        Page.elements[id].value = UTF8ToString(text);
    },

    web_get_text__deps: ['$Page'],
    web_get_text: function(id) {
        return Page.String(Page.elements[id].value);
    },

    web_set_max_length__deps: ['$Page'],
    web_set_max_length: function(id, characters) {
        Page.elements[id].maxLength = characters;
    },

    web_selection__deps: ['$Page'],
    web_selection: function(id) {
        var edit = Page.elements[id];
        return Page.String(edit.value.substring(edit.selectionStart, edit.selectionEnd));
    },

    // Copies `width` × `height` pixels, four bytes each in the canvas's own order (red, green,
    // blue, alpha), to the form's canvas at (left, top).
    web_put_pixels__deps: ['$Page'],
    web_put_pixels: function(id, left, top, width, height, pixels) {
        Page.Started();
        var canvas = Page.elements[id].firstChild;
        var context = canvas.getContext('2d', {alpha: false});
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        context.putImageData(new ImageData(bytes, width, height), left, top);
        Page.Painted(id, left, top, width, height);
    },

    // The form's area from (left, top) waits for a picture's rows: the canvas there still shows
    // what was painted before, which is covered until the paint can be done.
    web_show_waiting__deps: ['$Page'],
    web_show_waiting: function(id, left, top, width, height) {
        var panel = Page.Waiting(id);
        panel.area = [left, top, width, height];
        panel.style.left = left + 'px';
        panel.style.top = top + 'px';
        panel.style.width = width + 'px';
        panel.style.height = height + 'px';
        panel.for = {};
        panel.classList.remove('failed');
        panel.words.removeAttribute('role');
        panel.words.textContent = 'Loading this step\'s picture';
        panel.bar.hidden = false;
        panel.bar.removeAttribute('value');
        panel.bytes.hidden = false;
        panel.bytes.textContent = '';
        panel.hidden = false;
        Page.elements[id].setAttribute('aria-busy', 'true');
    },

    web_show_form__deps: ['$Page'],
    web_show_form: function(id) {
        Page.elements[id].hidden = false;
    },

    // A graphic control that the form paints, described to assistive technology as a picture at
    // its place.
    web_describe_graphic__deps: ['$Page'],
    web_describe_graphic: function(form, key, shown, name, description, left, top, width, height) {
        var owner = Page.elements[form];
        owner.graphics = owner.graphics || {};
        var picture = owner.graphics[key];
        if (!picture) {
            picture = document.createElement('div');
            picture.className = 'graphic';
            picture.setAttribute('role', 'img');
            owner.appendChild(picture);
            owner.graphics[key] = picture;
        }
        picture.setAttribute('aria-label', UTF8ToString(name));
        picture.setAttribute('aria-description', UTF8ToString(description));
        picture.hidden = !shown;
        picture.style.left = left + 'px';
        picture.style.top = top + 'px';
        picture.style.width = width + 'px';
        picture.style.height = height + 'px';
        // The form's later controls stay above it.
        owner.insertBefore(picture, owner.firstChild.nextSibling);
    },

    web_forget_graphic__deps: ['$Page'],
    web_forget_graphic: function(form, key) {
        var owner = Page.elements[form];
        var picture = owner && owner.graphics && owner.graphics[key];
        if (picture) {
            picture.remove();
            delete owner.graphics[key];
        }
    },

    // Waits until the next event is there and writes it to `out`; `idle` says the program has
    // nothing else to do, which the page shows on its root element for whoever watches it.
    web_wait_event__deps: ['$Page'],
    web_wait_event: function(out, idle) {
        return Asyncify.handleSleep(function(wakeUp) {
            function take() {
                var event = Page.queue.shift();
                for (var i = 0; i < 5; ++i)
                    HEAP32[(out >> 2) + i] = event[i];
                wakeUp(1);
            }
            if (Page.queue.length) {
                take();
                return;
            }
            if (idle) {
                if (Page.focusLater)
                    Page.idleLater = true;
                else
                    Page.Idle();
            }
            Page.wake = take;
        });
    },

    // Gives the browser its thread until its next task, so that the start-up's work comes in
    // pieces (the module's start, then the first paint) rather than as one long task.
    web_yield: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            setTimeout(function() { wakeUp(0); }, 0);
        });
    },

    // Whether an event is waiting, for the loop to paint only when none is.
    web_event_waiting__deps: ['$Page'],
    web_event_waiting: function() {
        return Page.queue.length ? 1 : 0;
    },

    // The modal box: a dialog over the page, which leaves nothing under it to take input while
    // it is up, and returns the focus where it was once the user has closed it.
    web_show_box__deps: ['$Page'],
    web_show_box: function(text, caption, errorIcon) {
        var message = UTF8ToString(text);
        var title = UTF8ToString(caption);
        return Asyncify.handleSleep(function(wakeUp) {
            // A focus still waiting for the page's load goes to the box; the program gives it
            // back after the box.
            Page.focusLater = null;
            var dialog = document.createElement('dialog');
            dialog.className = 'box';
            dialog.setAttribute('aria-labelledby', 'box-caption');
            dialog.setAttribute('aria-describedby', 'box-text');
            var heading = document.createElement('div');
            heading.className = 'caption';
            heading.id = 'box-caption';
            heading.textContent = title;
            var body = document.createElement('div');
            body.className = 'body';
            if (errorIcon) {
                var icon = document.createElement('div');
                icon.className = 'error-icon';
                icon.setAttribute('role', 'img');
                icon.setAttribute('aria-label', 'Error');
                body.appendChild(icon);
            }
            var words = document.createElement('p');
            words.id = 'box-text';
            words.textContent = message;
            body.appendChild(words);
            var buttons = document.createElement('div');
            buttons.className = 'buttons';
            var ok = document.createElement('button');
            ok.type = 'button';
            ok.textContent = 'OK';
            buttons.appendChild(ok);
            dialog.appendChild(heading);
            dialog.appendChild(body);
            dialog.appendChild(buttons);
            document.body.appendChild(dialog);
            ok.addEventListener('click', function() { dialog.close(); });
            // Tab and Shift+Tab go round the box's own buttons: a modal dialog alone leaves
            // them free to reach the browser's.
            dialog.addEventListener('keydown', function(event) {
                if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey)
                    return;
                event.preventDefault();
                var stops = [...dialog.querySelectorAll('button')];
                var at = stops.indexOf(document.activeElement);
                var next = at < 0 ? 0 : (at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length;
                stops[next].focus();
            });
            dialog.addEventListener('close', function() {
                dialog.remove();
                Page.box = null;
                wakeUp(0);
            });
            Page.box = dialog;
            Page.Started();
            document.documentElement.dataset.busy = '0';
            dialog.showModal();
            ok.focus();
            Page.ReleaseLoad();
        });
    },

    // The file name of the module the page runs, as its address names it.
    web_module_file_name: function() {
        // Newer Emscripten names the module's file only when it fetches the module itself; the
        // page compiles it, and its locateFile gives the same name.
        var file = typeof wasmBinaryFile === 'string' ? wasmBinaryFile
            : Module['locateFile']('cipherdisk.wasm', '');
        var address = new URL(file, document.baseURI);
        var name = decodeURIComponent(address.pathname.substring(address.pathname.lastIndexOf('/') + 1));
        return Page.String(name);
    },

    web_lower_case__deps: ['$Page'],
    web_lower_case: function(text) {
        return Page.String(UTF8ToString(text).toLowerCase());
    },

    web_set_icon: function(bytes, length) {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'image/png'});
        var link = document.querySelector('link[rel=icon]') || document.head.appendChild(document.createElement('link'));
        link.rel = 'icon';
        link.href = URL.createObjectURL(blob);
    },

    // The height of "0" in the font, as a text line's ascent and descent give it.
    web_text_height: function(name, pixels) {
        var context = document.createElement('canvas').getContext('2d');
        context.font = pixels + 'px "' + UTF8ToString(name) + '", "DejaVu Sans"';
        var metrics = context.measureText('0');
        return Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    },

    // A system colour by its name in style sheets, as 0xRRGGBB.
    web_system_color: function(name) {
        var probe = document.createElement('div');
        probe.style.color = UTF8ToString(name);
        document.body.appendChild(probe);
        var parts = getComputedStyle(probe).color.match(/\d+/g) || [0, 0, 0];
        probe.remove();
        return (Number(parts[0]) << 16) | (Number(parts[1]) << 8) | Number(parts[2]);
    },
});
