// The operations follow the tools the tool dialog changes: installed with the forms.
#pragma once

void InstallCamToolHooks();
