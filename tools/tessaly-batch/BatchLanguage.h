#pragma once

// The messages of the libraries speak the language of the user's environment: Polish (the
// built-in texts) under a Polish locale, English under any other. The English texts are the
// shipped language file's, built into the tool.
void useEnvironmentLanguage();
