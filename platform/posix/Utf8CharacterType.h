#pragma once

namespace platform::posix {

// Makes the locale's character type a UTF-8 one when the environment names another (LANG unset,
// LC_ALL=C, an ISO 8859 locale) or a locale that is not installed. The toolkit needs UTF-8 and
// switches to it by itself, and Qt 6.8 says so in four lines on the standard error;
// choosing it first gives the same locale without the warning. The variant of the environment's
// own locale is taken where it is installed (de_DE.UTF-8 for de_DE.ISO-8859-1), else C.UTF-8, as
// the toolkit does. The other categories keep what the environment gives them: the environment is
// rewritten to name each category's locale, so that the toolkit's own reading of it finds them.
// Call it before the toolkit starts.
void ChooseUtf8CharacterType();

}  // namespace platform::posix
